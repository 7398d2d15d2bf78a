<audio id="quillbgsound" src="%s" autoplay preload="auto" style="display:none"></audio>
<script type="text/javascript">
<!--
// Background music: plays the sound the given number of times (-1 = for ever). Browsers that
// refuse to start sound on their own start it at the visitor's first click or key press.
(function () {
  var sound = document.getElementById("quillbgsound");
  var times = %d;
  var played = 0;
  if (!sound || !sound.play) return;
  sound.loop = times < 0;
  sound.addEventListener("ended", function () {
    played++;
    if (times > 0 && played < times) { sound.currentTime = 0; sound.play(); }
  });
  function start() {
    document.removeEventListener("click", start, true);
    document.removeEventListener("keydown", start, true);
    if (sound.paused && played === 0) { var p = sound.play(); if (p && p.catch) p.catch(function () {}); }
  }
  var first = sound.play();
  if (first && first.catch) first.catch(function () {
    document.addEventListener("click", start, true);
    document.addEventListener("keydown", start, true);
  });
})();
//-->
</script>
