// The page's window toolkit: real form controls (input, button) in the
// document, created, placed, read and focused on the C++ window's behalf
// (ui/web/dom.h declares these functions and the callbacks). The window
// itself says what every control is; this file only knows how a page draws
// and drives one. Controls are named by their index in the window's field
// order. It calls into C++ only through the callbacks registered with it.
mergeInto(LibraryManager.library, {
  $QuelvanDom: {
    root: null,      // the window: a title bar and the client area
    client: null,
    controls: [],    // index -> element
    fontFamily: "",
    canvas: null,
    keys: {},        // DOM key name -> the window's key code (set up by C++)
    modifiers: {shift: 0, ctrl: 0, alt: 0},
    // The registered callbacks, as JavaScript functions; null: none.
    on: {key: null, click: null, focus: null, close: null},
    selectionListeners: [],  // the document's, removed with the window
    indexOf: function(element) {
      for (var i = 0; i < QuelvanDom.controls.length; i++)
        if (QuelvanDom.controls[i] && QuelvanDom.controls[i] === element) return i;
      return -1;
    },
    font: function(height, bold) {
      return (bold ? "bold " : "") + height + "px " + QuelvanDom.fontFamily;
    },
    measure: function(text, height, bold) {
      var context = QuelvanDom.measureContext();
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
      var caret = input.selectionDirection == "backward" ? start : end;
      if (!extend && start != end) caret = forward ? end : start;
      else caret = Math.max(0, Math.min(input.value.length, caret + (forward ? 1 : -1)));
      QuelvanDom.placeCaret(input, caret, extend);
    },
    // A box's caret to `caret`; with `extend` the selection grows from its
    // anchor, else it is empty.
    placeCaret: function(input, caret, extend) {
      var anchor = input.selectionDirection == "backward" ? input.selectionEnd : input.selectionStart;
      if (!extend) anchor = caret;
      if (caret < anchor) input.setSelectionRange(caret, anchor, "backward");
      else input.setSelectionRange(anchor, caret, "forward");
    },
    // A box's caret moved by one word as the browser's editable boxes move it
    // for Ctrl+Left and Ctrl+Right; Shift extends. Where the document's
    // selection is the focused box's, the browser's own word rule moves it;
    // where it is not (it leaves the box's selection as it was), the rule
    // below, the one such a browser's boxes follow on Linux.
    moveWord: function(input, forward, extend) {
      var start = input.selectionStart, end = input.selectionEnd, direction = input.selectionDirection;
      var selection = window.getSelection();
      if (selection.modify) selection.modify(extend ? "extend" : "move", forward ? "forward" : "backward", "word");
      if (input.selectionStart != start || input.selectionEnd != end || input.selectionDirection != direction) return;
      // Unextended, a selection ends at its side in the move's direction.
      if (!extend && start != end) QuelvanDom.placeCaret(input, forward ? end : start, false);
      else QuelvanDom.placeCaret(input, QuelvanDom.wordStop(input.value, direction == "backward" ? start : end, forward),
                                 extend);
    },
    // Where a word move from `caret` in `text` stops: spaces before a word
    // are passed, then the word to its end (forward) or start (backward). A
    // word ends at a space, after punctuation that follows a letter or digit
    // of the word (after "33." in "33.8"; not after a leading "-" or "'"),
    // and between two letters where the language's word breaking divides
    // them (Japanese). UTF-16 units; the box's texts hold no pairs.
    wordStop: function(text, caret, forward) {
      var kind = function(i) {
        var c = text.charAt(i);
        return /\s/u.test(c) ? "space" : /[\p{P}\p{S}]/u.test(c) ? "punct" : "word";
      };
      var divided = {};
      if (typeof Intl == "object" && Intl.Segmenter) {
        var words = new Intl.Segmenter(document.documentElement.lang || undefined, {granularity: "word"});
        for (var part of words.segment(text)) divided[part.index] = true;
      }
      // Whether a word ends between text[i - 1] and text[i], once a letter
      // or digit was passed (`passed`).
      var ends = function(i, passed) {
        var before = kind(i - 1), after = kind(i);
        if (before == "word" && after == "word") return divided[i] === true;
        return before == "punct" && after == "word" && passed;
      };
      var n = text.length, i = caret, passed = false;
      var step = forward ? 1 : -1, next = function(at) { return forward ? at : at - 1; };
      var inside = function(at) { return forward ? at < n : at > 0; };
      while (inside(i) && kind(next(i)) == "space") i += step;
      while (inside(i) && kind(next(i)) != "space") {
        passed = passed || kind(next(i)) == "word";
        i += step;
        if (i > 0 && i < n && ends(i, passed)) break;
      }
      return i;
    },
    // A browser moves no caret in a read-only box: Left, Right, Home and End,
    // Ctrl+Left and Ctrl+Right (Shift extends) are the page's there.
    keyCaret: function(event) {
      var input = event.target;
      if (event.altKey || event.isComposing) return;
      if (event.ctrlKey) {
        if (event.key == "ArrowLeft" || event.key == "ArrowRight") {
          event.preventDefault();
          QuelvanDom.moveWord(input, event.key == "ArrowRight", event.shiftKey);
        }
        return;
      }
      if (event.key == "ArrowLeft" || event.key == "ArrowRight") {
        event.preventDefault();
        QuelvanDom.moveCaret(input, event.key == "ArrowRight", event.shiftKey);
      } else if (event.key == "Home" || event.key == "End") {
        event.preventDefault();
        QuelvanDom.placeCaret(input, event.key == "End" ? input.value.length : 0, event.shiftKey);
      }
    },
    // A read-only box draws no caret of its own in a browser: the page
    // draws one, a blinking upright line where the box's caret is, while
    // the box has the focus.
    drawCaret: function(input) {
      var caret = document.createElement("span");
      caret.className = "q-caret";
      caret.setAttribute("aria-hidden", "true");
      caret.hidden = true;
      function update() {
        if (document.activeElement !== input || !input.isConnected) {
          caret.hidden = true;
          return;
        }
        var style = getComputedStyle(input);
        var context = QuelvanDom.measureContext();
        context.font = style.fontWeight + " " + style.fontSize + " " + style.fontFamily;
        var at = input.selectionDirection == "backward" ? input.selectionStart : input.selectionEnd;
        var inner = input.clientLeft + parseFloat(style.paddingLeft);
        var x = inner + context.measureText(input.value.slice(0, at)).width - input.scrollLeft;
        // The line of text's height, a pixel above and below the font's
        // size, in the middle of the box as the text is.
        var height = parseFloat(style.fontSize) + 2;
        caret.hidden = x < inner - 1 || x > input.clientLeft + input.clientWidth;
        caret.style.left = Math.round(input.offsetLeft + x) + "px";
        caret.style.top = Math.round(input.offsetTop + (input.offsetHeight - height) / 2) + "px";
        caret.style.height = Math.round(height) + "px";
        // A moved caret shows at once, then blinks.
        caret.style.animation = "none";
        void caret.offsetWidth;
        caret.style.animation = "";
      }
      ["focus", "blur", "select", "keyup", "mouseup", "scroll"].forEach(function(name) {
        input.addEventListener(name, update);
      });
      input.addEventListener("keydown", function() { setTimeout(update, 0); });
      document.addEventListener("selectionchange", update);
      QuelvanDom.selectionListeners.push(update);
      input.quelvanCaret = update;
      return caret;
    },
    measureContext: function() {
      if (!QuelvanDom.canvas) QuelvanDom.canvas = document.createElement("canvas");
      return QuelvanDom.canvas.getContext("2d");
    },
    emit: function(name) {
      var call = QuelvanDom.on[name];
      return call ? call.apply(null, Array.prototype.slice.call(arguments, 1)) : 0;
    },
  },

  quelvan_dom_set_up__deps: ["$QuelvanDom"],
  quelvan_dom_set_up: function(vocabulary) {
    var table = JSON.parse(UTF8ToString(vocabulary));
    QuelvanDom.keys = table.keys;
    QuelvanDom.modifiers = table.modifiers;
  },

  quelvan_dom_on_key__deps: ["$QuelvanDom"],
  quelvan_dom_on_key: function(callback, userData) {
    QuelvanDom.on.key = callback ? function(control, key, modifiers) {
      return {{{ makeDynCall("iiiii", "callback") }}}(userData, control, key, modifiers);
    } : null;
  },
  quelvan_dom_on_click__deps: ["$QuelvanDom"],
  quelvan_dom_on_click: function(callback, userData) {
    QuelvanDom.on.click = callback ? function(control) {
      {{{ makeDynCall("vii", "callback") }}}(userData, control);
    } : null;
  },
  quelvan_dom_on_focus__deps: ["$QuelvanDom"],
  quelvan_dom_on_focus: function(callback, userData) {
    QuelvanDom.on.focus = callback ? function(control) {
      {{{ makeDynCall("vii", "callback") }}}(userData, control);
    } : null;
  },
  quelvan_dom_on_close__deps: ["$QuelvanDom"],
  quelvan_dom_on_close: function(callback, userData) {
    QuelvanDom.on.close = callback ? function() { {{{ makeDynCall("vi", "callback") }}}(userData); } : null;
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
    close.addEventListener("click", function() { QuelvanDom.emit("close"); });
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
      var code = QuelvanDom.keys[event.key];
      if (index < 0 || code === undefined || event.isComposing) return;
      var bits = QuelvanDom.modifiers;
      var modifiers = (event.shiftKey ? bits.shift : 0) | (event.ctrlKey ? bits.ctrl : 0) |
                      (event.altKey ? bits.alt : 0);
      if (QuelvanDom.emit("key", index, code, modifiers)) {
        event.preventDefault();
        return;
      }
      var input = event.target, vertical = event.key == "ArrowUp" || event.key == "ArrowDown";
      if (!event.key.startsWith("Arrow") || input.tagName != "INPUT") return;
      // Alt with an arrow key in a box does nothing (a browser would go
      // back or forward in its history); Up and Down move the caret like
      // Left and Right.
      if (event.altKey) {
        event.preventDefault();
      } else if (vertical && !event.ctrlKey) {
        event.preventDefault();
        QuelvanDom.moveCaret(input, event.key == "ArrowDown", event.shiftKey);
        if (input.quelvanCaret) input.quelvanCaret();
      }
    });
    client.addEventListener("focusin", function(event) {
      QuelvanDom.emit("focus", QuelvanDom.indexOf(event.target));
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

  // The control described by the JSON object of ui/web/dom.h.
  quelvan_dom_create_control__deps: ["$QuelvanDom"],
  quelvan_dom_create_control: function(description) {
    var control = JSON.parse(UTF8ToString(description));
    var element, extra = null, index = control.index;
    if (control.kind == "edit") {
      element = document.createElement("input");
      element.type = "text";
      element.className = "q-edit";
      element.spellcheck = false;
      element.autocomplete = "off";
      element.setAttribute("autocapitalize", "off");
      if (control.readOnly) {
        // Read-only for the browser and for assistive technology: it keeps
        // the focus, the selection and copying, and refuses every edit.
        element.readOnly = true;
        element.classList.add("q-read-only");
        element.addEventListener("keydown", QuelvanDom.keyCaret);
        extra = QuelvanDom.drawCaret(element);
      }
    } else if (control.kind == "button") {
      element = document.createElement("button");
      element.type = "button";
      element.className = "q-button";
      element.textContent = control.caption;
      element.addEventListener("click", function() {
        // A click gives the button the focus before its handler runs.
        if (document.activeElement !== element) element.focus();
        QuelvanDom.emit("click", index);
      });
    } else if (control.kind == "panel") {
      element = document.createElement("div");
      element.className = "q-panel";
      element.setAttribute("role", "group");
    } else {
      element = document.createElement("span");
      element.className = "q-label";
      element.textContent = control.caption;
      if (control.alignRight) element.style.textAlign = "right";
    }
    element.id = control.name;
    if (control.kind != "label") element.tabIndex = control.tabStop ? 0 : -1;
    element.style.left = control.left + "px";
    element.style.top = control.top + "px";
    element.style.width = control.width + "px";
    element.style.height = control.height + "px";
    if (control.bold) element.style.fontWeight = "bold";
    if (control.colour !== null) element.style.color = QuelvanDom.rgb(control.colour);
    if (control.background !== null) element.style.backgroundColor = QuelvanDom.rgb(control.background);
    if (control.labelledBy !== null)
      element.setAttribute("aria-labelledby", QuelvanDom.controls[control.labelledBy].id);
    QuelvanDom.controls[index] = element;
    var parent = control.parent !== null ? QuelvanDom.controls[control.parent] : QuelvanDom.client;
    parent.append(element);
    if (extra) parent.append(extra);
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
  quelvan_dom_text__deps: ["$QuelvanDom", "$stringToNewUTF8"],
  quelvan_dom_text: function(index) {
    return stringToNewUTF8(QuelvanDom.controls[index].value);
  },

  quelvan_dom_set_text__deps: ["$QuelvanDom"],
  quelvan_dom_set_text: function(index, text) {
    var element = QuelvanDom.controls[index];
    element.value = UTF8ToString(text);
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
    if (element.quelvanCaret) element.quelvanCaret();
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

  quelvan_dom_hide_window__deps: ["$QuelvanDom"],
  quelvan_dom_hide_window: function() {
    if (QuelvanDom.root) QuelvanDom.root.hidden = true;
  },

  quelvan_dom_destroy_window__deps: ["$QuelvanDom"],
  quelvan_dom_destroy_window: function() {
    if (QuelvanDom.root) QuelvanDom.root.remove();
    window.removeEventListener("resize", QuelvanDom.fit);
    QuelvanDom.selectionListeners.forEach(function(update) {
      document.removeEventListener("selectionchange", update);
    });
    QuelvanDom.selectionListeners = [];
    QuelvanDom.root = QuelvanDom.client = null;
    QuelvanDom.controls = [];
  },
});
