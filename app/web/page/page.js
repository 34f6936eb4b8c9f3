// The page's start: loads the module and starts the program. Whatever keeps
// it from starting (no WebAssembly, a missing or damaged script or module,
// a module of another build, an error in the module's start) ends in the
// fallback text in place of the window, never in an empty page. Also the
// boxes the program shows (the error box, the fallback text, the ended
// page), which the module reaches as Module.page (app/web/page_frame.js),
// and the service worker's registration for the offline page.
"use strict";
var QuelvanPage = {
  texts: {{texts}},
  failed: false,
  started: false,

  // The one builder of the page's boxes: into `box`, the caption bar, the
  // stop icon and the text, texts as text.
  box: function(box, caption, text) {
    box.classList.add("q-box");
    var bar = document.createElement("div");
    bar.className = "q-title";
    var title = document.createElement("span");
    title.className = "q-title-text";
    title.textContent = caption;
    bar.append(title);
    var body = document.createElement("div");
    body.className = "q-box-body";
    var icon = document.createElement("span");
    icon.className = "q-stop-icon";
    icon.setAttribute("aria-hidden", "true");
    var message = document.createElement("p");
    message.className = "q-box-text";
    message.textContent = text;
    body.append(icon, message);
    box.append(bar, body);
    return {title: title, message: message};
  },

  // The error box: modal over the page, its caption, the stop icon, the
  // text and one button with the focus, which nothing takes from it (Tab,
  // Shift+Tab, a click beside the box). Enter, Space and Escape close it;
  // the focus then goes back where it was. Ctrl+C with nothing selected
  // copies its caption and text.
  showBox: function(caption, text, button) {
    var noted = document.activeElement;
    var dialog = document.createElement("dialog");
    dialog.setAttribute("role", "alertdialog");
    dialog.setAttribute("aria-modal", "true");
    var parts = QuelvanPage.box(dialog, caption, text);
    parts.title.id = "q-box-caption";
    parts.message.id = "q-box-text";
    dialog.setAttribute("aria-labelledby", parts.title.id);
    dialog.setAttribute("aria-describedby", parts.message.id);
    var ok = document.createElement("button");
    ok.type = "button";
    ok.className = "q-button q-default q-box-ok";
    ok.textContent = button;
    dialog.append(ok);
    var rule = "---------------------------\n";
    var copyText = rule + caption + "\n" + rule + text + "\n" + rule + button + "   \n" + rule;
    dialog.addEventListener("copy", function(event) {
      if (String(window.getSelection())) return;
      event.clipboardData.setData("text/plain", copyText);
      event.preventDefault();
    });
    ok.addEventListener("click", function() { dialog.close(); });
    // A click elsewhere, in the box or behind it, leaves the focus on OK.
    dialog.addEventListener("mousedown", function(event) {
      if (event.target !== ok) event.preventDefault();
    });
    // Tab and Shift+Tab have nowhere to go: the one button keeps the focus
    // (a browser would move it out of the box, to the page or its own bars).
    function keepFocus(event) {
      if (event.key == "Tab") {
        event.preventDefault();
        ok.focus();
      } else if (event.key == "Enter" && event.target === ok) {
        event.preventDefault();
        dialog.close();
      }
    }
    document.addEventListener("keydown", keepFocus, true);
    dialog.addEventListener("focusout", function(event) {
      if (event.relatedTarget !== ok)
        setTimeout(function() { if (dialog.open) ok.focus(); }, 0);
    });
    dialog.addEventListener("close", function() {
      document.removeEventListener("keydown", keepFocus, true);
      dialog.remove();
      if (noted && noted.isConnected) noted.focus();
    });
    document.body.append(dialog);
    dialog.showModal();
    ok.focus();
  },

  // The fallback text in place of the window.
  showFallback: function(caption, text) {
    QuelvanPage.failed = true;
    var box = document.createElement("div");
    box.className = "q-fallback";
    box.setAttribute("role", "alert");
    QuelvanPage.box(box, caption, text);
    document.getElementById("quelvan").replaceChildren(box);
  },

  // The fallback text of an error that kept the module from loading or
  // starting.
  loadFailure: function(error) {
    if (QuelvanPage.failed) return;
    var kind = (error && error.name) || "Error";
    var message = String((error && error.message) || error || "");
    var stop = message === "" || message.endsWith(".") ? "" : ".";
    var text = QuelvanPage.texts.fallbackText.replace("{kind}", kind).replace("{message}.", message + stop);
    QuelvanPage.showFallback(QuelvanPage.texts.fallbackCaption, text);
  },

  showEnded: function(text, again) {
    var main = document.getElementById("quelvan");
    var ended = document.createElement("div");
    ended.className = "q-ended";
    ended.setAttribute("role", "status");
    var line = document.createElement("p");
    line.textContent = text;
    var button = document.createElement("button");
    button.type = "button";
    button.textContent = again;
    button.addEventListener("click", function() { location.reload(); });
    ended.append(line, button);
    main.replaceChildren(ended);
    button.focus();
    // An installed app's own window closes with the program.
    if (window.matchMedia && matchMedia("(display-mode: standalone)").matches) window.close();
  },

  // The build a compiled module says it is of (its custom section), or "".
  buildOf: function(module) {
    var sections = WebAssembly.Module.customSections(module, "quelvan-build");
    return sections.length ? new TextDecoder().decode(sections[0]) : "";
  },

  // Emscripten's hook for instantiating the module: the page fetches and
  // compiles it itself and checks that it is of the page's own build before
  // anything of it runs. A module that cannot be had or compiled, or is of
  // another build (a cache or a deployment holding two builds' files), is
  // fetched once more from the network; then it runs or the fallback text
  // says why not.
  instantiate: function(imports, receive) {
    var file = QuelvanPage.texts.module, build = QuelvanPage.texts.build;
    function load(cacheMode) {
      return fetch(file, {cache: cacheMode}).then(function(response) {
        if (!response.ok) throw new Error(file + " could not be loaded (" + response.status + ")");
        // Compiled while it downloads where the browser can and the server
        // sends the module's own type; from its bytes otherwise.
        var type = (response.headers.get("Content-Type") || "").split(";")[0].trim();
        if (WebAssembly.compileStreaming && type == "application/wasm")
          return WebAssembly.compileStreaming(response);
        return response.arrayBuffer().then(function(bytes) { return WebAssembly.compile(bytes); });
      }).then(function(module) {
        var found = QuelvanPage.buildOf(module);
        if (found !== build) {
          var mismatch = new Error(file + " is of build " + (found || "(none)") + ", the page of build " + build);
          mismatch.name = "EBuildMismatch";
          throw mismatch;
        }
        return module;
      });
    }
    load("default").catch(function() {
      if (navigator.serviceWorker)
        navigator.serviceWorker.getRegistration().then(function(r) { return r && r.update(); })
          .catch(function() {});
      return load("reload");
    }).then(function(module) {
      QuelvanPage.notIdle();
      return WebAssembly.instantiate(module, imports).then(function(instance) {
        receive(instance, module);
      });
    }).catch(function(error) {
      // The network too has another build's module: the page itself may be
      // the old one (a service worker that took over while it loaded, a
      // deployment half done). It loads itself once more; the history
      // entry notes that it did, so that it never loops.
      if (error.name == "EBuildMismatch" && !(history.state && history.state.quelvanReloaded)) {
        history.replaceState({quelvanReloaded: true}, "");
        location.reload();
        return;
      }
      QuelvanPage.loadFailure(error);
    });
    return {};
  },

  // An error while the program starts, wherever it is thrown.
  startError: function(event) {
    if (!QuelvanPage.started) QuelvanPage.loadFailure(event.error || {message: event.message});
  },
  startRejection: function(event) {
    if (!QuelvanPage.started) QuelvanPage.loadFailure(event.reason);
  },

  // The module's start has run: the window, the fallback text or the
  // ended page is on the page, or the start failed without a word.
  afterStart: function() {
    QuelvanPage.started = true;
    QuelvanPage.notIdle();
    if (history.state && history.state.quelvanReloaded && !QuelvanPage.failed) history.replaceState(null, "");
    window.removeEventListener("error", QuelvanPage.startError);
    window.removeEventListener("unhandledrejection", QuelvanPage.startRejection);
    if (!document.getElementById("quelvan").hasChildNodes())
      QuelvanPage.loadFailure({name: "Error", message: "the program did not start"});
  },

  start: function() {
    if (QuelvanPage.failed) return;
    if (typeof WebAssembly !== "object" || typeof Quelvan !== "function") {
      QuelvanPage.loadFailure({name: "EWebAssembly", message: typeof WebAssembly !== "object"
          ? "WebAssembly is not available" : "quelvan.js is not available"});
      return;
    }
    var options = {page: QuelvanPage, onAbort: QuelvanPage.loadFailure};
    if (QuelvanPage.texts.module) options.instantiateWasm = QuelvanPage.instantiate;
    try {
      Quelvan(options).then(function() { setTimeout(QuelvanPage.afterStart, 0); },
                            QuelvanPage.loadFailure);
    } catch (error) {
      QuelvanPage.loadFailure(error);
    }
    if (window.requestIdleCallback) QuelvanPage.idle = requestIdleCallback(QuelvanPage.numberFormat);
  },

  // A number format of the page's language, made once and dropped, while
  // the page waits for its module with nothing else to do: the browser's
  // first one loads its locale data (about 13 ms, four times that on a slow
  // phone), and the program asks for the decimal mark as it starts. Where
  // the page is never idle before the module runs, the program does it.
  idle: 0,
  numberFormat: function() {
    QuelvanPage.idle = 0;
    try {
      new Intl.NumberFormat(navigator.language || undefined).formatToParts(1.5);
    } catch (error) {
    }
  },
  notIdle: function() {
    if (QuelvanPage.idle) cancelIdleCallback(QuelvanPage.idle);
    QuelvanPage.idle = 0;
  },
};

window.addEventListener("error", QuelvanPage.startError);
window.addEventListener("unhandledrejection", QuelvanPage.startRejection);
if ("serviceWorker" in navigator && location.protocol.startsWith("http"))
  navigator.serviceWorker.register("sw.js", {updateViaCache: "none"}).catch(function() {});
window.addEventListener("DOMContentLoaded", QuelvanPage.start);
