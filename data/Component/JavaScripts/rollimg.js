<script type="text/javascript">
<!--
// Rollover pictures and navigation bar buttons: swap a named picture on mouse-over, restore it on
// mouse-out, load the mouse-over pictures early, and play the sound of a hidden embed.
function MM_findObj(name) {
  if (document.images && document.images[name]) return document.images[name];
  var found = document.getElementsByName(name);
  if (found.length) return found[0];
  return document.getElementById(name);
}
function MM_preloadImages() {
  var d = document;
  if (!d.MM_p) d.MM_p = [];
  for (var i = 0; i < arguments.length; i++) {
    var src = arguments[i];
    if (!src || d.MM_p["_" + src]) continue;
    var img = new Image();
    img.src = src;
    d.MM_p["_" + src] = img;
  }
}
function MM_swapImgRestore() {
  var list = document.MM_sr || [];
  for (var i = 0; i < list.length; i++) {
    if (list[i].oSrc) list[i].setAttribute("src", list[i].oSrc);
  }
  document.MM_sr = [];
}
function MM_swapImage() {
  var a = arguments;
  document.MM_sr = [];
  for (var i = 0; i + 2 < a.length; i += 3) {
    var img = MM_findObj(a[i]);
    if (!img) continue;
    document.MM_sr.push(img);
    if (!img.oSrc) img.oSrc = img.getAttribute("src");
    img.setAttribute("src", a[i + 2]);
  }
}
function jsPlay(name) {
  var holder = MM_findObj(name);
  var src = holder && (holder.getAttribute("src") || holder.src);
  if (!src || !window.Audio) return;
  if (!holder.quillAudio) holder.quillAudio = new Audio(src);
  var sound = holder.quillAudio;
  try {
    sound.currentTime = 0;
    var p = sound.play();
    if (p && p.catch) p.catch(function () {});
  } catch (e) {}
}
//-->
</script>
