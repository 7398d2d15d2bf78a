<script type="text/javascript">
<!--
// Asks the visitor for the page password before the page is shown. The page holds only a salted
// SHA-256 of the password ("sha256$salt$hash"), never the password itself; this keeps casual
// visitors out and is no real access control.
(function () {
  var stored = "%s";
  var failed = "%s";
  function sha256(text) {
    var bytes = unescape(encodeURIComponent(text)), n = bytes.length, i, j;
    var k = [], h = [0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                     0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19];
    var primes = 0, candidate = 2;
    while (primes < 64) {
      var isPrime = true;
      for (j = 2; j * j <= candidate; j++) if (candidate / j === Math.floor(candidate / j)) { isPrime = false; break; }
      if (isPrime) { k[primes++] = Math.floor((Math.pow(candidate, 1 / 3) - Math.floor(Math.pow(candidate, 1 / 3))) * 4294967296) | 0; }
      candidate++;
    }
    var words = [], total = ((n + 9 + 63) >> 6) << 4;
    for (i = 0; i < total; i++) words[i] = 0;
    for (i = 0; i < n; i++) words[i >> 2] |= bytes.charCodeAt(i) << (24 - ((i & 3) << 3));
    words[n >> 2] |= 0x80 << (24 - ((n & 3) << 3));
    words[total - 1] = n * 8;
    function rotr(x, c) { return (x >>> c) | (x << (32 - c)); }
    for (i = 0; i < total; i += 16) {
      var w = [], a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], hh = h[7];
      for (j = 0; j < 64; j++) {
        if (j < 16) w[j] = words[i + j] | 0;
        else {
          var s0 = rotr(w[j - 15], 7) ^ rotr(w[j - 15], 18) ^ (w[j - 15] >>> 3);
          var s1 = rotr(w[j - 2], 17) ^ rotr(w[j - 2], 19) ^ (w[j - 2] >>> 10);
          w[j] = (w[j - 16] + s0 + w[j - 7] + s1) | 0;
        }
        var t1 = (hh + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + ((e & f) ^ (~e & g)) + k[j] + w[j]) | 0;
        var t2 = ((rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c))) | 0;
        hh = g; g = f; f = e; e = (d + t1) | 0; d = c; c = b; b = a; a = (t1 + t2) | 0;
      }
      h[0] = (h[0] + a) | 0; h[1] = (h[1] + b) | 0; h[2] = (h[2] + c) | 0; h[3] = (h[3] + d) | 0;
      h[4] = (h[4] + e) | 0; h[5] = (h[5] + f) | 0; h[6] = (h[6] + g) | 0; h[7] = (h[7] + hh) | 0;
    }
    var hex = "";
    for (i = 0; i < 8; i++) hex += ("0000000" + (h[i] >>> 0).toString(16)).slice(-8);
    return hex;
  }
  window.quillSha256 = sha256;
  var parts = stored.split("$");
  if (parts.length !== 3) return;
  var answer = window.prompt("This page is protected. Please enter the password:", "");
  if (answer === null || sha256(parts[1] + answer) !== parts[2]) {
    if (failed) window.location.replace(failed); else document.write("<plaintext style=\"display:none\">");
  }
})();
//-->
</script>
