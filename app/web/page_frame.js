// The frame's page functions (app/web/page_frame.h declares them), linked
// into the module as a JavaScript library of its own. What the page shows
// is built by the page's start script (page/page.js), which hands its
// functions to the module as Module.page when it starts it; a module
// started without them (by node, or by another page) shows no boxes.
mergeInto(LibraryManager.library, {
  $QuelvanFrame: {
    settingsChange: null,
    page: function() { return Module["page"] || null; },
  },

  quelvan_page_set_title: function(title) {
    document.title = UTF8ToString(title);
  },

  quelvan_page_show_box__deps: ["$QuelvanFrame"],
  quelvan_page_show_box: function(caption, text, button) {
    var page = QuelvanFrame.page();
    if (page) page.showBox(UTF8ToString(caption), UTF8ToString(text), UTF8ToString(button));
  },

  quelvan_page_show_fallback__deps: ["$QuelvanFrame"],
  quelvan_page_show_fallback: function(caption, text) {
    var page = QuelvanFrame.page();
    if (page) page.showFallback(UTF8ToString(caption), UTF8ToString(text));
  },

  quelvan_page_show_ended__deps: ["$QuelvanFrame"],
  quelvan_page_show_ended: function(text, again) {
    var page = QuelvanFrame.page();
    if (page) page.showEnded(UTF8ToString(text), UTF8ToString(again));
  },

  // Taken once the current event has been handled.
  quelvan_page_post_quit__deps: ["$QuelvanFrame"],
  quelvan_page_post_quit: function(callback, userData) {
    setTimeout(function() { {{{ makeDynCall("vi", "callback") }}}(userData); }, 0);
  },

  quelvan_page_on_settings_change__deps: ["$QuelvanFrame"],
  quelvan_page_on_settings_change: function(callback, userData) {
    if (QuelvanFrame.settingsChange) window.removeEventListener("languagechange", QuelvanFrame.settingsChange);
    QuelvanFrame.settingsChange = callback ? function() {
      {{{ makeDynCall("vi", "callback") }}}(userData);
    } : null;
    if (QuelvanFrame.settingsChange) window.addEventListener("languagechange", QuelvanFrame.settingsChange);
  },
});
