<img src="#imgscrollup#" border="0" alt="" style="cursor:pointer" onmouseover="quillFrameScroll('#id#',0,-3)" onmouseout="quillFrameStop()"><br>
<img src="#imgscrolldown#" border="0" alt="" style="cursor:pointer" onmouseover="quillFrameScroll('#id#',0,3)" onmouseout="quillFrameStop()">
<script type="text/javascript">
<!--
// Scrolls the inline frame named by the first argument while the mouse rests on a picture.
window.quillFrameScroll = window.quillFrameScroll || function (name, dx, dy) {
  window.quillFrameStop();
  var frame = window.frames[name];
  window.quillFrameTimer = window.setInterval(function () {
    try { frame.scrollBy(dx, dy); } catch (e) { window.quillFrameStop(); }
  }, 20);
};
window.quillFrameStop = window.quillFrameStop || function () {
  if (window.quillFrameTimer) window.clearInterval(window.quillFrameTimer);
  window.quillFrameTimer = 0;
};
//-->
</script>
===
<img src="#imgscrollleft#" border="0" alt="" style="cursor:pointer" onmouseover="quillFrameScroll('#id#',-3,0)" onmouseout="quillFrameStop()">
<img src="#imgscrollright#" border="0" alt="" style="cursor:pointer" onmouseover="quillFrameScroll('#id#',3,0)" onmouseout="quillFrameStop()">
<script type="text/javascript">
<!--
// Scrolls the inline frame named by the first argument while the mouse rests on a picture.
window.quillFrameScroll = window.quillFrameScroll || function (name, dx, dy) {
  window.quillFrameStop();
  var frame = window.frames[name];
  window.quillFrameTimer = window.setInterval(function () {
    try { frame.scrollBy(dx, dy); } catch (e) { window.quillFrameStop(); }
  }, 20);
};
window.quillFrameStop = window.quillFrameStop || function () {
  if (window.quillFrameTimer) window.clearInterval(window.quillFrameTimer);
  window.quillFrameTimer = 0;
};
//-->
</script>
