// The page's start: loads the module and starts the program; where the
// module cannot be loaded or started (no WebAssembly, a missing or damaged
// quelvan.wasm) it shows the fallback text in place of the window. Also
// what the page shows once the program has ended, and the service worker's
// registration for the offline page.
"use strict";
var QuelvanPage = {
  texts: {{texts}},
  failed: false,

  // A box of the page's own: caption, stop icon, text; texts as text.
  box: function(caption, text, role) {
    var box = document.createElement("div");
    box.className = "q-box q-fallback";
    box.setAttribute("role", role);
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
    var message = document.createElement("p");
    message.className = "q-box-text";
    message.textContent = text;
    body.append(icon, message);
    box.append(bar, body);
    box.style.position = "static";
    return box;
  },

  showFallback: function(caption, text) {
    QuelvanPage.failed = true;
    var main = document.getElementById("quelvan");
    main.replaceChildren(QuelvanPage.box(caption, text, "alert"));
  },

  // The fallback text of an error of the browser's that kept the module
  // from loading or starting.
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

  start: function() {
    if (typeof WebAssembly !== "object" || typeof Quelvan !== "function") {
      QuelvanPage.loadFailure({name: "EWebAssembly", message: typeof WebAssembly !== "object"
          ? "WebAssembly is not available" : "quelvan.js is not available"});
      return;
    }
    try {
      Quelvan({onAbort: QuelvanPage.loadFailure}).catch(QuelvanPage.loadFailure);
    } catch (error) {
      QuelvanPage.loadFailure(error);
    }
  },
};

if ("serviceWorker" in navigator && location.protocol.startsWith("http"))
  navigator.serviceWorker.register("sw.js");
window.addEventListener("DOMContentLoaded", QuelvanPage.start);
