// Holds one Firefox (Debian's firefox-esr) through puppeteer-core over
// WebDriver BiDi for the page tests, which drive it from Python: one JSON
// request a line on standard input, one JSON answer a line on standard
// output, in order ({"ok": true, "value": ...} or {"ok": false, "error": ...}).
// Usage: node firefox_bridge.js '{"lang": "de-DE", "headless": false}'
"use strict";
const readline = require("readline");
const puppeteer = require("puppeteer-core");

const settings = JSON.parse(process.argv[2] || "{}");
let browser = null;
let page = null;

// A script in the form WebDriver's "execute script" takes (a function body
// that reads `arguments` and returns a value), as one expression.
function expression(script, args) {
  return "(function() {" + script + "\n}).apply(null, " + JSON.stringify(args || []) + ")";
}

function asyncExpression(script, args) {
  return "new Promise(function(done) { (function() {" + script + "\n}).apply(null, " +
    JSON.stringify(args || []) + ".concat([done])); })";
}

const ops = {
  async launch() {
    const prefs = {
      // No first-run pages, updates or telemetry: only the page's own requests.
      "browser.shell.checkDefaultBrowser": false,
      "app.update.enabled": false,
      "datareporting.policy.dataSubmissionEnabled": false,
      "toolkit.telemetry.enabled": false,
      "dom.serviceWorkers.testing.enabled": true,
    };
    if (settings.lang) {
      prefs["intl.accept_languages"] = settings.lang;
      prefs["intl.locale.requested"] = settings.lang;
    }
    browser = await puppeteer.launch({
      browser: "firefox",
      executablePath: "/usr/bin/firefox-esr",
      headless: settings.headless !== false,
      userDataDir: settings.profile,
      extraPrefsFirefox: prefs,
      args: ["--width=800", "--height=600"],
      defaultViewport: {width: 800, height: 600},
      // A browser that stops answering fails the call, not the whole run.
      protocolTimeout: 60000,
    });
    // The first tab never gets the keyboard focus: work in a new one.
    page = await browser.newPage();
    await page.bringToFront();
    return browser.process() ? browser.process().pid : 0;
  },
  async goto({url}) {
    await page.goto(url, {waitUntil: "load"});
  },
  async reload() {
    await Promise.all([page.waitForNavigation({waitUntil: "load"}), page.reload()]);
  },
  async js({script, args}) {
    return page.evaluate(expression(script, args));
  },
  async js_async({script, args}) {
    return page.evaluate(asyncExpression(script, args));
  },
  async key({key, modifiers}) {
    for (const m of modifiers) await page.keyboard.down(m);
    await page.keyboard.press(key);
    for (const m of [...modifiers].reverse()) await page.keyboard.up(m);
  },
  async type({text}) {
    await page.keyboard.type(text);
  },
  async click({selector}) {
    await page.click(selector);
  },
  async click_point({x, y}) {
    await page.mouse.click(x, y);
  },
  // To the file at path, or as base64 without one; the viewport without a selector.
  async screenshot({selector, path}) {
    const element = selector ? await page.$(selector) : page;
    if (path) {
      await element.screenshot({path});
      return null;
    }
    return element.screenshot({encoding: "base64"});
  },
  async viewport({width, height}) {
    await page.setViewport({width, height});
  },
  async quit() {
    if (browser) await browser.close();
    browser = null;
  },
};

const lines = readline.createInterface({input: process.stdin});
let queue = Promise.resolve();
lines.on("line", (line) => {
  queue = queue.then(async () => {
    let answer;
    try {
      const request = JSON.parse(line);
      const value = await ops[request.op](request);
      answer = {ok: true, value: value === undefined ? null : value};
    } catch (error) {
      answer = {ok: false, error: String(error && error.stack || error)};
    }
    process.stdout.write(JSON.stringify(answer) + "\n");
  });
});
lines.on("close", () => {
  queue.then(() => ops.quit()).catch(() => {}).then(() => process.exit(0));
});
