// Writes the web page into its folder: index.html with quelvan.js,
// quelvan.wasm, the style, the start script, the manifest, the icons and
// the service worker; and quelvan.html, the same page in one file (the
// module inside it, every script and style inline, the icon a data URL),
// which works when opened from disk. Each page carries a
// Content-Security-Policy that allows nothing from any other site.
//
// node make_page.js --out DIR --page SRC --texts texts.json --version V
//                   --module quelvan.js --single quelvan.js --icons 192.png 512.png
"use strict";
const fs = require("fs");
const path = require("path");
const crypto = require("crypto");

function options(argv) {
  const result = {};
  for (let i = 0; i < argv.length; i++) {
    const name = argv[i].replace(/^--/, "");
    const values = [];
    while (i + 1 < argv.length && !argv[i + 1].startsWith("--")) values.push(argv[++i]);
    result[name] = values.length === 1 ? values[0] : values;
  }
  return result;
}

const opt = options(process.argv.slice(2));
const read = (file) => fs.readFileSync(path.join(opt.page, file), "utf8");
const fill = (template, values) =>
  template.replace(/\{\{(\w+)\}\}/g, (_, key) => {
    if (!(key in values)) throw new Error("no value for {{" + key + "}}");
    return values[key];
  });
const write = (file, data) => fs.writeFileSync(path.join(opt.out, file), data);
const hash = (text) => "'sha256-" + crypto.createHash("sha256").update(text, "utf8").digest("base64") + "'";

const texts = JSON.parse(fs.readFileSync(opt.texts, "utf8"));
const pageScript = fill(read("page.js"), {texts: JSON.stringify(texts)});
const style = read("quelvan.css");

// The two-file page.
const [icon192, icon512] = opt.icons;
fs.copyFileSync(opt.module, path.join(opt.out, "quelvan.js"));
fs.copyFileSync(opt.module.replace(/\.js$/, ".wasm"), path.join(opt.out, "quelvan.wasm"));
fs.copyFileSync(icon192, path.join(opt.out, "icon-192.png"));
fs.copyFileSync(icon512, path.join(opt.out, "icon-512.png"));
write("quelvan.css", style);
write("page.js", pageScript);
write("manifest.webmanifest", fill(read("manifest.webmanifest"), {title: texts.title}));
const csp = "default-src 'none'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; " +
            "img-src 'self'; connect-src 'self'; manifest-src 'self'; worker-src 'self'; " +
            "base-uri 'none'; form-action 'none'";
write("index.html", fill(read("index.html"), {
  csp: csp,
  title: texts.title,
  head: '<link rel="preload" href="quelvan.wasm" as="fetch" type="application/wasm" crossorigin>\n' +
        '<link rel="manifest" href="manifest.webmanifest">\n' +
        '<link rel="icon" href="icon-192.png" sizes="192x192">\n' +
        '<link rel="stylesheet" href="quelvan.css">',
  scripts: '<script src="page.js"></script>\n<script src="quelvan.js"></script>',
}));

// The service worker caches every file of the page; its cache is named
// after their contents.
const files = ["./", "index.html", "quelvan.js", "quelvan.wasm", "quelvan.css", "page.js",
               "manifest.webmanifest", "icon-192.png", "icon-512.png"];
const digest = crypto.createHash("sha256");
for (const file of files.slice(1)) digest.update(fs.readFileSync(path.join(opt.out, file)));
write("sw.js", fill(read("sw.js"), {
  cache: "quelvan-" + opt.version + "-" + digest.digest("hex").slice(0, 12),
  files: JSON.stringify(files),
}));

// The single file: no service worker and no manifest (a page from disk
// can have neither); scripts and style allowed by their hashes.
const iconData = "data:image/png;base64," + fs.readFileSync(icon192).toString("base64");
const singleStyle = style.replace("url(icon-192.png)", "url(" + iconData + ")");
const moduleScript = fs.readFileSync(opt.single, "utf8");
const scriptTag = (text) => "<script>" + text.replace(/<\/script/gi, "<\\/script") + "</script>";
const inlinePage = pageScript;
const singleCsp = "default-src 'none'; script-src " + hash(inlinePage) + " " +
                  hash(moduleScript.replace(/<\/script/gi, "<\\/script")) + " 'wasm-unsafe-eval'; " +
                  "style-src " + hash(singleStyle) + "; img-src data:; connect-src data:; " +
                  "base-uri 'none'; form-action 'none'";
write("quelvan.html", fill(read("index.html"), {
  csp: singleCsp,
  title: texts.title,
  head: '<link rel="icon" href="' + iconData + '">\n<style>' + singleStyle + "</style>",
  scripts: scriptTag(inlinePage) + "\n" + scriptTag(moduleScript),
}));
