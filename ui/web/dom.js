// The page's window toolkit: real form controls (input, button) in the
// document, created, placed, read and focused on the C++ window's behalf
// (ui/web/dom.h declares these functions). The window itself says what
// every control is; this file only knows how a page draws and drives one.
// Controls are named by their index in the window's field order.
mergeInto(LibraryManager.library, {
  $QuelvanDom: {
    root: null,      // the window: a title bar and the client area
    client: null,
    controls: [],    // index -> element
    fontFamily: "",
    canvas: null,
    keyCodes: {Tab: 0, Enter: 1, Escape: 2, ArrowLeft: 3, ArrowRight: 4, ArrowUp: 5, ArrowDown: 6},
    indexOf: function(element) {
      for (var i = 0; i < QuelvanDom.controls.length; i++)
        if (QuelvanDom.controls[i] && QuelvanDom.controls[i] === element) return i;
      return -1;
    },
    font: function(height, bold) {
      return (bold ? "bold " : "") + height + "px " + QuelvanDom.fontFamily;
    },
    measure: function(text, height, bold) {
      if (!QuelvanDom.canvas) QuelvanDom.canvas = document.createElement("canvas");
      var context = QuelvanDom.canvas.getContext("2d");
      context.font = QuelvanDom.font(height, bold);
      return context.measureText(text);
    },
    rgb: function(colour) {
      return "rgb(" + ((colour >> 16) & 255) + "," + ((colour >> 8) & 255) + "," + (colour & 255) + ")";
    },
    // Scales the whole window down to fit a viewport narrower (or lower)
    // than it; never up, never reflowed.
    fit: function() {
      var root = QuelvanDom.root;
      if (!root) return;
      root.style.transform = "";
      var scale = Math.min(1, window.innerWidth / root.offsetWidth,
                           window.innerHeight / root.offsetHeight);
      if (scale < 1) root.style.transform = "scale(" + scale + ")";
    },
    // An edit box's caret moved one character, as Left and Right move it
    // (Up and Down in a single-line box do the same); Shift extends.
    moveCaret: function(input, forward, extend) {
      var start = input.selectionStart, end = input.selectionEnd;
      var backward = input.selectionDirection == "backward";
      var caret = backward ? start : end, anchor = backward ? end : start;
      if (!extend && start != end) caret = forward ? end : start;
      else caret = Math.max(0, Math.min(input.value.length, caret + (forward ? 1 : -1)));
      if (!extend) anchor = caret;
      if (caret < anchor) input.setSelectionRange(caret, anchor, "backward");
      else input.setSelectionRange(anchor, caret, "forward");
    },
  },

  quelvan_dom_create_window__deps: ["$QuelvanDom"],
  quelvan_dom_create_window: function(title, width, height, fontHeight, family) {
    var root = document.createElement("div");
    root.className = "q-window";
    root.hidden = true;
    var bar = document.createElement("div");
    bar.className = "q-title";
    bar.setAttribute("aria-hidden", "true");
    var icon = document.createElement("span");
    icon.className = "q-title-icon";
    var caption = document.createElement("span");
    caption.className = "q-title-text";
    caption.textContent = UTF8ToString(title);
    var close = document.createElement("button");
    close.className = "q-title-close";
    close.tabIndex = -1;
    close.textContent = "\u00d7";
    close.addEventListener("mousedown", function(event) { event.preventDefault(); });
    close.addEventListener("click", function() { Module["_quelvan_close_request"](); });
    bar.append(icon, caption, close);
    var client = document.createElement("div");
    client.className = "q-client";
    client.setAttribute("role", "group");
    client.setAttribute("aria-label", UTF8ToString(title));
    QuelvanDom.fontFamily = UTF8ToString(family);
    client.style.width = width + "px";
    client.style.height = height + "px";
    client.style.font = QuelvanDom.font(fontHeight, false);
    root.append(bar, client);
    QuelvanDom.root = root;
    QuelvanDom.client = client;
    QuelvanDom.controls = [];

    // The keyboard: every key pressed on a control is offered to the window
    // first, before the browser's own handling.
    client.addEventListener("keydown", function(event) {
      var index = QuelvanDom.indexOf(event.target);
      var code = QuelvanDom.keyCodes[event.key];
      if (index < 0 || code === undefined || event.isComposing) return;
      var handled = Module["_quelvan_key"](index, code, event.shiftKey, event.ctrlKey, event.altKey);
      if (handled) {
        event.preventDefault();
        return;
      }
      var input = event.target;
      if (code < 3 || input.tagName != "INPUT") return;
      // Alt with an arrow key in a box does nothing (a browser would go
      // back or forward in its history); Up and Down move the caret like
      // Left and Right.
      if (event.altKey) {
        event.preventDefault();
      } else if ((code == 5 || code == 6) && !event.ctrlKey) {
        event.preventDefault();
        QuelvanDom.moveCaret(input, code == 6, event.shiftKey);
      }
    });
    client.addEventListener("focusin", function(event) {
      Module["_quelvan_focus_changed"](QuelvanDom.indexOf(event.target));
    });
    // A click anywhere else in the window keeps the focus where it is.
    client.addEventListener("mousedown", function(event) {
      if (QuelvanDom.indexOf(event.target) < 0 || event.target.tagName == "DIV" ||
          event.target.tagName == "SPAN")
        event.preventDefault();
    });
    window.addEventListener("resize", QuelvanDom.fit);
    document.getElementById("quelvan").append(root);
  },

  // kind: 0 label, 1 edit, 2 button, 3 panel. colour, background: 0xRRGGBB,
  // or -1 for the kind's own. labelledBy: the naming label's index, or -1.
  quelvan_dom_create_control__deps: ["$QuelvanDom"],
  quelvan_dom_create_control: function(index, kind, name, parent, left, top, width, height,
                                       caption, alignRight, bold, colour, background,
                                       tabStop, readOnly, labelledBy) {
    var element;
    var text = UTF8ToString(caption);
    if (kind == 1) {
      element = document.createElement("input");
      element.type = "text";
      element.className = "q-edit";
      element.spellcheck = false;
      element.autocomplete = "off";
      element.setAttribute("autocapitalize", "off");
      if (readOnly) {
        // Read-only, yet with its caret: typing, pasting, cutting and
        // deleting are refused as they come.
        element.setAttribute("aria-readonly", "true");
        element.inputMode = "none";  // no on-screen keyboard for it
        element.classList.add("q-read-only");
        element.addEventListener("beforeinput", function(event) { event.preventDefault(); });
        var kept = "";
        element.addEventListener("focus", function() { kept = element.value; });
        element.addEventListener("input", function() { element.value = kept; });
        element.quelvanKeep = function(value) { kept = value; };
      }
    } else if (kind == 2) {
      element = document.createElement("button");
      element.type = "button";
      element.className = "q-button";
      element.textContent = text;
      element.addEventListener("click", function() {
        // A click gives the button the focus before its handler runs.
        if (document.activeElement !== element) element.focus();
        Module["_quelvan_click"](index);
      });
    } else if (kind == 3) {
      element = document.createElement("div");
      element.className = "q-panel";
      element.setAttribute("role", "group");
    } else {
      element = document.createElement("span");
      element.className = "q-label";
      element.textContent = text;
      if (alignRight) element.style.textAlign = "right";
    }
    element.id = UTF8ToString(name);
    element.tabIndex = tabStop ? 0 : -1;
    if (kind == 0) element.removeAttribute("tabindex");
    element.style.left = left + "px";
    element.style.top = top + "px";
    element.style.width = width + "px";
    element.style.height = height + "px";
    if (bold) element.style.fontWeight = "bold";
    if (colour >= 0) element.style.color = QuelvanDom.rgb(colour);
    if (background >= 0) element.style.backgroundColor = QuelvanDom.rgb(background);
    if (labelledBy >= 0) element.setAttribute("aria-labelledby", QuelvanDom.controls[labelledBy].id);
    QuelvanDom.controls[index] = element;
    (parent >= 0 ? QuelvanDom.controls[parent] : QuelvanDom.client).append(element);
  },

  quelvan_dom_size_client__deps: ["$QuelvanDom"],
  quelvan_dom_size_client: function(width, height, fontHeight) {
    var client = QuelvanDom.client;
    client.style.width = width + "px";
    client.style.height = height + "px";
    client.style.fontSize = fontHeight + "px";
  },

  // Links a box to the label that gives its unit, once both exist.
  quelvan_dom_describe__deps: ["$QuelvanDom"],
  quelvan_dom_describe: function(index, label) {
    QuelvanDom.controls[index].setAttribute("aria-describedby", QuelvanDom.controls[label].id);
  },

  quelvan_dom_set_font__deps: ["$QuelvanDom"],
  quelvan_dom_set_font: function(index, height) {
    QuelvanDom.controls[index].style.fontSize = height + "px";
  },

  quelvan_dom_place__deps: ["$QuelvanDom"],
  quelvan_dom_place: function(index, left, top, width, height) {
    var style = QuelvanDom.controls[index].style;
    style.left = left + "px";
    style.top = top + "px";
    style.width = width + "px";
    style.height = height + "px";
  },

  // The height of the text "0" in the window's face at `height` pixels:
  // the font's ascent and descent, as the platform's text height counts it.
  quelvan_dom_zero_height__deps: ["$QuelvanDom"],
  quelvan_dom_zero_height: function(height) {
    var metrics = QuelvanDom.measure("0", height, false);
    var ascent = metrics.fontBoundingBoxAscent, descent = metrics.fontBoundingBoxDescent;
    if (ascent === undefined) return height;
    return Math.round(ascent + descent);
  },

  quelvan_dom_text_width__deps: ["$QuelvanDom"],
  quelvan_dom_text_width: function(text, height, bold) {
    return Math.ceil(QuelvanDom.measure(UTF8ToString(text), height, bold).width);
  },

  // The control's text as a new UTF-8 string that the caller frees.
  quelvan_dom_text__deps: ["$QuelvanDom"],
  quelvan_dom_text: function(index) {
    return allocateUTF8(QuelvanDom.controls[index].value);
  },

  quelvan_dom_set_text__deps: ["$QuelvanDom"],
  quelvan_dom_set_text: function(index, text) {
    var element = QuelvanDom.controls[index];
    element.value = UTF8ToString(text);
    if (element.quelvanKeep) element.quelvanKeep(element.value);
    // A text wider than the box shows from its start.
    element.setSelectionRange(0, 0);
    element.scrollLeft = 0;
  },

  // The focus to a control; a box entered this way selects its whole text.
  quelvan_dom_focus__deps: ["$QuelvanDom"],
  quelvan_dom_focus: function(index, selectAll) {
    var element = QuelvanDom.controls[index];
    element.focus();
    if (selectAll && element.tagName == "INPUT") element.select();
  },

  quelvan_dom_focused__deps: ["$QuelvanDom"],
  quelvan_dom_focused: function() {
    return QuelvanDom.indexOf(document.activeElement);
  },

  quelvan_dom_set_default_button__deps: ["$QuelvanDom"],
  quelvan_dom_set_default_button: function(index) {
    QuelvanDom.controls.forEach(function(element, i) {
      if (element && element.tagName == "BUTTON") element.classList.toggle("q-default", i == index);
    });
  },

  quelvan_dom_show_window__deps: ["$QuelvanDom"],
  quelvan_dom_show_window: function() {
    QuelvanDom.root.hidden = false;
    QuelvanDom.fit();
  },

  quelvan_dom_destroy_window__deps: ["$QuelvanDom"],
  quelvan_dom_destroy_window: function() {
    if (QuelvanDom.root) QuelvanDom.root.remove();
    window.removeEventListener("resize", QuelvanDom.fit);
    QuelvanDom.root = QuelvanDom.client = null;
    QuelvanDom.controls = [];
  },

  // The error box: modal over the page, its caption, the stop icon, the
  // text and one OK button with the focus. Enter and Space (on OK) and
  // Escape close it; the focus then goes back where it was. Ctrl+C with
  // nothing selected copies its caption and text.
  quelvan_dom_show_box: function(caption, text, button) {
    var captionText = UTF8ToString(caption), bodyText = UTF8ToString(text);
    var okText = UTF8ToString(button);
    var noted = document.activeElement;
    var dialog = document.createElement("dialog");
    dialog.className = "q-box";
    dialog.setAttribute("role", "alertdialog");
    dialog.setAttribute("aria-modal", "true");
    var bar = document.createElement("div");
    bar.className = "q-title";
    var title = document.createElement("span");
    title.className = "q-title-text";
    title.id = "q-box-caption";
    title.textContent = captionText;
    bar.append(title);
    var body = document.createElement("div");
    body.className = "q-box-body";
    var icon = document.createElement("span");
    icon.className = "q-stop-icon";
    icon.setAttribute("aria-hidden", "true");
    var message = document.createElement("p");
    message.className = "q-box-text";
    message.id = "q-box-text";
    message.textContent = bodyText;
    body.append(icon, message);
    var ok = document.createElement("button");
    ok.type = "button";
    ok.className = "q-button q-default q-box-ok";
    ok.textContent = okText;
    dialog.setAttribute("aria-labelledby", title.id);
    dialog.setAttribute("aria-describedby", message.id);
    dialog.append(bar, body, ok);
    var rule = "---------------------------\n";
    var copyText = rule + captionText + "\n" + rule + bodyText + "\n" + rule + okText + "   \n" + rule;
    function onCopy(event) {
      if (String(window.getSelection())) return;
      event.clipboardData.setData("text/plain", copyText);
      event.preventDefault();
    }
    dialog.addEventListener("copy", onCopy);
    ok.addEventListener("click", function() { dialog.close(); });
    // A click elsewhere, in the box or behind it, leaves the focus on OK.
    dialog.addEventListener("mousedown", function(event) {
      if (event.target !== ok) event.preventDefault();
    });
    ok.addEventListener("keydown", function(event) {
      if (event.key == "Enter") {
        event.preventDefault();
        dialog.close();
      }
    });
    dialog.addEventListener("close", function() {
      dialog.remove();
      if (noted && noted.isConnected) noted.focus();
    });
    document.body.append(dialog);
    dialog.showModal();
    ok.focus();
  },

  // The fallback text in place of the window: no half-built window stays.
  quelvan_dom_show_fallback__deps: ["quelvan_dom_destroy_window"],
  quelvan_dom_show_fallback: function(caption, text) {
    _quelvan_dom_destroy_window();
    QuelvanPage.showFallback(UTF8ToString(caption), UTF8ToString(text));
  },

  // The end of the program: the page says so and offers a new start; in an
  // installed app's own window the window closes where the browser allows.
  quelvan_dom_show_ended: function(text, again) {
    QuelvanPage.showEnded(UTF8ToString(text), UTF8ToString(again));
  },

  // The quit message: taken once the current event has been handled.
  quelvan_dom_post_quit: function() {
    setTimeout(function() { Module["_quelvan_quit"](); }, 0);
  },

  // The browser's settings change: the preferred language.
  quelvan_dom_listen_settings: function() {
    window.addEventListener("languagechange", function() { Module["_quelvan_settings_change"](); });
  },
});
