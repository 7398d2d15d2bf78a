<style type="text/css">
<!--
/* Centres the page's content: the elements keep their positions inside a box as wide as the
   content plus its left margin on both sides, and that box sits in the middle of the window. */
#container { position:relative; width:%dpx; margin-left:auto; margin-right:auto; }
-->
</style>
