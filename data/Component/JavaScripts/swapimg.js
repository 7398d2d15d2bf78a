<script>
// Rollover pictures and navigation bar buttons: a picture of class qm-swap shows the picture
// named by its data-over while the pointer or the keyboard focus is on its link, and plays the
// audio element named by its data-sound. The mouse-over pictures are loaded early.
(function () {
  function bind(img) {
    var over = img.getAttribute("data-over");
    if (!over) return;
    var normal = img.getAttribute("src");
    var early = new Image();
    early.src = over;
    var holder = img.parentNode;
    while (holder && holder.nodeName !== "A") holder = holder.parentNode;
    holder = holder || img;
    var soundId = img.getAttribute("data-sound");
    function show() {
      img.setAttribute("src", over);
      var sound = soundId && document.getElementById(soundId);
      if (sound && sound.play) {
        try { sound.currentTime = 0; } catch (e) {}
        var playing = sound.play();
        if (playing && playing.catch) playing.catch(function () {});
      }
    }
    function restore() { img.setAttribute("src", normal); }
    holder.addEventListener("mouseover", show);
    holder.addEventListener("mouseout", restore);
    holder.addEventListener("focus", show);
    holder.addEventListener("blur", restore);
  }
  function start() {
    var pictures = document.querySelectorAll("img.qm-swap");
    for (var i = 0; i < pictures.length; i++) bind(pictures[i]);
  }
  if (document.readyState === "loading") document.addEventListener("DOMContentLoaded", start);
  else start();
})();
</script>
