// Writes the web page into its folder: index.html (with the start script,
// the module's script and the style inline) with quelvan.wasm, quelvan.js,
// the manifest, the icons and the service worker; and quelvan.html, the
// same page in one file (the module inside it, the icon a data URL), which
// works when opened from disk. Each page carries a Content-Security-Policy
// that allows nothing from any other site. The inline scripts are minified
// (terser: local names shortened, whitespace gone; property names, quoted
// keys and top-level names stay) and the style loses its comments and
// spaces, so the page is fewer bytes to send and to parse.
//
// node make_page.js --out DIR --page SRC --texts texts.json --version V
//                   --module quelvan.js --single quelvan.js --icons 192.png 512.png
"use strict";
const fs = require("fs");
const path = require("path");
const crypto = require("crypto");
const terser = require("terser");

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

// A script minified: compressed and its local names mangled; what another
// script or a test reads of it by name (top-level names, properties, the
// texts' quoted keys) is kept.
async function minified(code) {
  const result = await terser.minify(code, {
    ecma: 2017, compress: {passes: 2}, mangle: true, format: {keep_quoted_props: true, comments: false},
  });
  return result.code;
}

// The style without its comments and the spaces a parser skips. The
// sheet has no strings or escapes with these characters in them.
const compactStyle = (css) =>
  css.replace(/\/\*[\s\S]*?\*\//g, "").replace(/\s+/g, " ").replace(/ ?([{};,>]) ?/g, "$1")
     .replace(/;}/g, "}").replace(/([{;]) ?([-a-z]+): /g, "$1$2:").trim();

async function main() {
  const texts = JSON.parse(fs.readFileSync(opt.texts, "utf8"));
  const style = compactStyle(read("quelvan.css"));

  // The build's identity: a digest of what the build is made of (the module
  // with its script, the page's sources, the texts, the icons). The page
  // names it, the module carries it in a custom section that the page checks
  // before the module runs, and the service worker names its cache after it.
  const identity = crypto.createHash("sha256");
  for (const file of [opt.module, opt.module.replace(/\.js$/, ".wasm"), opt.single, opt.texts, ...opt.icons])
    identity.update(fs.readFileSync(file));
  for (const file of fs.readdirSync(opt.page).sort()) identity.update(file).update(read(file));
  const build = identity.digest("hex").slice(0, 16);

  // A WebAssembly custom section: id 0, its size, its name, its content.
  function leb128(n) {
    const bytes = [];
    do {
      let byte = n & 0x7f;
      n >>>= 7;
      if (n) byte |= 0x80;
      bytes.push(byte);
    } while (n);
    return Buffer.from(bytes);
  }
  function customSection(name, content) {
    const payload = Buffer.concat([leb128(Buffer.byteLength(name)), Buffer.from(name), Buffer.from(content)]);
    return Buffer.concat([Buffer.from([0]), leb128(payload.length), payload]);
  }

  // The start script of a page whose module is `module` (null: inside the page).
  const pageScript = (module) =>
    minified(fill(read("page.js"), {texts: JSON.stringify({...texts, build: build, module: module})}));

  // Both pages carry the start script, the module's script and the style
  // inline (a request fewer each before the window can show), allowed by
  // their hashes; quelvan.js stays beside index.html for node and for other
  // pages that load the module.
  const scriptTag = (text) => "<script>" + text.replace(/<\/script/gi, "<\\/script") + "</script>";
  const scriptHash = (text) => hash(text.replace(/<\/script/gi, "<\\/script"));
  function page(pageScript, moduleScript, pageStyle, head, policy) {
    return fill(read("index.html"), {
      csp: "default-src 'none'; script-src " + scriptHash(pageScript) + " " + scriptHash(moduleScript) +
           " 'wasm-unsafe-eval'; style-src " + hash(pageStyle) + "; " + policy +
           "; base-uri 'none'; form-action 'none'",
      title: texts.title,
      head: head + "\n<style>" + pageStyle + "</style>",
      scripts: scriptTag(pageScript) + "\n" + scriptTag(moduleScript),
    });
  }

  // The page with its module beside it.
  const [icon192, icon512] = opt.icons;
  fs.copyFileSync(opt.module, path.join(opt.out, "quelvan.js"));
  write("quelvan.wasm", Buffer.concat([fs.readFileSync(opt.module.replace(/\.js$/, ".wasm")),
                                       customSection("quelvan-build", build)]));
  fs.copyFileSync(icon192, path.join(opt.out, "icon-192.png"));
  fs.copyFileSync(icon512, path.join(opt.out, "icon-512.png"));
  write("manifest.webmanifest", fill(read("manifest.webmanifest"), {title: texts.title}));
  write("index.html", page(
    await pageScript("quelvan.wasm"), await minified(fs.readFileSync(opt.module, "utf8")), style,
    '<link rel="preload" href="quelvan.wasm" as="fetch" type="application/wasm" crossorigin>\n' +
    '<link rel="manifest" href="manifest.webmanifest">\n' +
    '<link rel="icon" href="icon-192.png" sizes="192x192">',
    "img-src 'self'; connect-src 'self'; manifest-src 'self'; worker-src 'self'"));

  // The service worker caches every file of the page, each checked against
  // its digest; its cache is named after the build.
  const files = {};
  for (const file of ["index.html", "quelvan.wasm", "manifest.webmanifest", "icon-192.png", "icon-512.png"])
    files[file] = crypto.createHash("sha256").update(fs.readFileSync(path.join(opt.out, file))).digest("hex");
  files["./"] = files["index.html"];
  write("sw.js", fill(read("sw.js"), {
    build: build,
    cache: "quelvan-" + opt.version + "-" + build,
    files: JSON.stringify(files),
  }));

  // The single file: the module inside its script, the icon a data URL; no
  // service worker and no manifest (a page from disk can have neither).
  const iconData = "data:image/png;base64," + fs.readFileSync(icon192).toString("base64");
  write("quelvan.html", page(
    await pageScript(null), await minified(fs.readFileSync(opt.single, "utf8")),
    style.replace("url(icon-192.png)", "url(" + iconData + ")"),
    '<link rel="icon" href="' + iconData + '">', "img-src data:; connect-src data:"));
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
