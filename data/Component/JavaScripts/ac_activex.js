// Player markup for Flash movies and media clips. Each function takes its settings as a list of
// name/value pairs (name, value, name, value ...) and writes the player into the page at the
// place of the calling script. Media clips become HTML audio or video elements that current
// browsers play themselves; a Flash movie becomes an object element with a plain link to the
// movie inside, shown where no Flash player is present.

function AC_Pairs(args) {
  var p = {};
  for (var i = 0; i + 1 < args.length; i += 2) p[String(args[i]).toLowerCase()] = String(args[i + 1]);
  return p;
}

function AC_Escape(text) {
  return String(text).replace(/&/g, "&amp;").replace(/"/g, "&quot;").replace(/</g, "&lt;").replace(/>/g, "&gt;");
}

function AC_IsTrue(value) {
  return value !== undefined && String(value).toLowerCase() === "true";
}

function AC_Size(p) {
  var w = parseInt(p.width, 10), h = parseInt(p.height, 10);
  return (isNaN(w) ? "" : " width=\"" + w + "\"") + (isNaN(h) ? "" : " height=\"" + h + "\"")
       + " style=\"" + (isNaN(w) ? "" : "width:" + w + "px;") + (isNaN(h) ? "" : "height:" + h + "px;") + "\"";
}

function AC_IsVideo(src) {
  return /\.(mp4|m4v|webm|ogv|mov|mpe?g|avi|wmv|asf|rm|rmvb|3gp|mkv)(\?|#|$)/i.test(src);
}

function AC_WriteMedia(p, startName, loopName) {
  var src = p.src || "";
  var hidden = AC_IsTrue(p.hidden);
  var tag = AC_IsVideo(src) ? "video" : "audio";
  var html = "<" + tag + " src=\"" + AC_Escape(src) + "\"";
  if (p.id) html += " id=\"" + AC_Escape(p.id) + "media\"";
  if (AC_IsTrue(p[startName])) html += " autoplay";
  if (AC_IsTrue(p[loopName]) || AC_IsTrue(p.loop)) html += " loop";
  if (hidden) html += " style=\"display:none\"";
  else html += " controls" + AC_Size(p);
  html += "><a href=\"" + AC_Escape(src) + "\">" + AC_Escape(src.replace(/^.*[\/\\]/, "")) + "</a></" + tag + ">";
  document.write(html);
}

function AC_RunFlashContent() {
  var p = AC_Pairs(arguments);
  var src = p.src || "";
  var vars = p.flashvars ? "<param name=\"FlashVars\" value=\"" + AC_Escape(p.flashvars) + "\">" : "";
  document.write("<object type=\"application/x-shockwave-flash\" data=\"" + AC_Escape(src) + "\"" + AC_Size(p) + ">"
    + "<param name=\"movie\" value=\"" + AC_Escape(src) + "\">"
    + "<param name=\"quality\" value=\"" + AC_Escape(p.quality || "high") + "\">"
    + "<param name=\"wmode\" value=\"" + AC_Escape(p.wmode || "window") + "\">"
    + "<param name=\"loop\" value=\"" + AC_Escape(p.loop || "false") + "\">"
    + "<param name=\"autoplay\" value=\"" + AC_Escape(p.autoplay || "false") + "\">" + vars
    + "<a href=\"" + AC_Escape(src) + "\" style=\"display:block;width:100%;height:100%;box-sizing:border-box;"
    + "border:1px solid #999;background:#eee;color:#333;font:12px sans-serif;text-align:center;padding-top:8px\">"
    + "Flash movie: " + AC_Escape(src.replace(/^.*[\/\\]/, "")) + "</a></object>");
}

function AC_AX_RunContent() { AC_WriteMedia(AC_Pairs(arguments), "autostart", "loop"); }
function AC_RunMMContent() { AC_WriteMedia(AC_Pairs(arguments), "autostart", "autorewind"); }
function AC_RunRealContent() { AC_WriteMedia(AC_Pairs(arguments), "autostart", "loop"); }
function AC_RunQTContent() { AC_WriteMedia(AC_Pairs(arguments), "autoplay", "loop"); }
