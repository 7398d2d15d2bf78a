<div class="quillslideshow" style="position:relative; overflow:hidden; width:#width#px; height:#height#px; background:#000000"></div>
<script type="text/javascript">
<!--
// Slide show player. It reads the picture list file named in the configuration address (with
// the settings that follow it: AutoPlayTime, TitleBgPosition, IsShowBtn, TitleTextColor,
// TitleBgColor) and shows the pictures one after the other. Where the list file cannot be read
// (a page opened from disk) it uses the copy of the list written below.
(function () {
  var script = document.currentScript;
  var box = script && script.previousElementSibling;
  if (!box) return;
  var config = "#xml#".split("&");
  var listUrl = config.shift();
  var settings = { AutoPlayTime: "8", TitleBgPosition: "0", IsShowBtn: "1", TitleTextColor: "0xffffff", TitleBgColor: "0x000000" };
  for (var i = 0; i < config.length; i++) {
    var eq = config[i].indexOf("=");
    if (eq > 0) settings[config[i].substring(0, eq)] = config[i].substring(eq + 1);
  }
  var inline = #list#;
  function colour(value) { return "#" + String(value).replace(/^0x/i, "").replace(/^#/, ""); }
  function start(items) {
    if (!items.length) return;
    var seconds = parseInt(settings.AutoPlayTime, 10);
    if (!(seconds > 0)) seconds = 8;
    var current = -1, timer = 0, pictures = [];
    for (var n = 0; n < items.length; n++) {
      var link = document.createElement(items[n].link ? "a" : "span");
      if (items[n].link) { link.href = items[n].link; link.target = "_blank"; }
      link.style.cssText = "position:absolute; left:0; top:0; width:100%; height:100%; opacity:0; transition:opacity 0.6s; display:block";
      var img = document.createElement("img");
      img.src = items[n].url;
      img.alt = items[n].title;
      img.style.cssText = "width:100%; height:100%; object-fit:contain; border:0; display:block";
      link.appendChild(img);
      box.appendChild(link);
      pictures.push(link);
    }
    var title = document.createElement("div");
    title.style.cssText = "position:absolute; left:0; right:0; " + (settings.TitleBgPosition === "1" ? "top:0" : "bottom:0")
      + "; padding:3px 6px; font:12px Arial, sans-serif; opacity:0.8; color:" + colour(settings.TitleTextColor)
      + "; background:" + colour(settings.TitleBgColor);
    box.appendChild(title);
    var buttons = document.createElement("div");
    buttons.style.cssText = "position:absolute; right:4px; " + (settings.TitleBgPosition === "1" ? "bottom:4px" : "top:4px");
    if (settings.IsShowBtn !== "0" && items.length > 1) {
      for (var b = 0; b < items.length; b++) {
        var button = document.createElement("button");
        button.type = "button";
        button.textContent = String(b + 1);
        button.style.cssText = "margin-left:2px; font:10px Arial, sans-serif; padding:1px 4px; opacity:0.8";
        button.onclick = (function (index) { return function () { show(index); }; })(b);
        buttons.appendChild(button);
      }
      box.appendChild(buttons);
    }
    function show(index) {
      if (current >= 0) { pictures[current].style.opacity = "0"; pictures[current].style.zIndex = "0"; }
      current = index;
      pictures[current].style.opacity = "1";
      pictures[current].style.zIndex = "1";
      title.textContent = items[current].title;
      title.style.display = items[current].title ? "block" : "none";
      title.style.zIndex = "2";
      buttons.style.zIndex = "3";
      if (timer) window.clearTimeout(timer);
      timer = window.setTimeout(function () { show((current + 1) % items.length); }, seconds * 1000);
    }
    show(0);
  }
  function fromXml(text) {
    var doc = new DOMParser().parseFromString(text, "text/xml");
    var nodes = doc.getElementsByTagName("item"), items = [];
    for (var k = 0; k < nodes.length; k++) {
      var url = nodes[k].getAttribute("item_url") || "";
      items.push({ url: url, link: nodes[k].getAttribute("link") || "", title: nodes[k].getAttribute("itemtitle") || "" });
    }
    return items;
  }
  if (/^https?:$/.test(window.location.protocol) && window.XMLHttpRequest) {
    var request = new XMLHttpRequest();
    request.onreadystatechange = function () {
      if (request.readyState !== 4) return;
      var items = request.status === 200 ? fromXml(request.responseText) : [];
      start(items.length ? items : inline);
    };
    try { request.open("GET", listUrl, true); request.send(); } catch (e) { start(inline); }
  } else {
    start(inline);
  }
})();
//-->
</script>
<noscript><object type="application/x-shockwave-flash" data="#src#" width="100%" height="100%"><param name="movie" value="#src#"><param name="quality" value="high"><param name="wmode" value="transparent"><param name="FlashVars" value="bcastr_xml_url=#xml#"></object></noscript>
