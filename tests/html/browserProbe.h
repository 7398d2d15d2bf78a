#pragma once

// Written pages opened in headless Chromium. A probe script is put into a copy of each page;
// one browser run opens all copies in turn in a frame and gathers what their probes post.

#include "dwWebComponent.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

namespace {

const QString kChromium = QStringLiteral("/usr/bin/chromium");

// Elements written in a box of their own size.
inline bool HasSizedBox(const TXMLWebComponent &element)
{
    switch (element.GetInt("type")) {
    case 2: case 3: case 4: case 6: case 7: case 9: case 10: case 11: case 13: case 15:
    case 19: case 21:
        return true;
    case 12:
        return element.GetInt("notlimitsize") == 0;
    case 17:
        return element.GetInt("embedtype") != 5;
    case 8:
        return element.GetInt("jspaser") == 5 && element.GetInt("usediv") == 0;
    default:
        return false;
    }
}

// Collects errors from the start of the page, then measures and hovers after it loaded; the
// answer goes into the page for --dump-dom.
const char *const kProbeHead = R"(<script>
window.__errors = [];
window.addEventListener('error', function (e) { if (e.message) window.__errors.push(e.message); });
(function () { var original = console.error; console.error = function () {
  window.__errors.push(Array.prototype.join.call(arguments, ' ')); original.apply(console, arguments); }; })();
</script>
)";

const char *const kProbeBody = R"(<script>
window.addEventListener('load', function () {
  var expected = %1, result = { boxes: [], rollovers: [], errors: window.__errors };
  var container = document.getElementById('container');
  var origin = container ? container.getBoundingClientRect() : { left: 0, top: 0 };
  expected.forEach(function (e) {
    var box = document.getElementById(e.id);
    if (!box) { result.boxes.push({ id: e.id, missing: true }); return; }
    var r = box.getBoundingClientRect();
    result.boxes.push({ id: e.id, left: Math.round(r.left - origin.left + window.scrollX),
      top: Math.round(r.top - origin.top + window.scrollY), width: Math.round(r.width), height: Math.round(r.height) });
  });
  // Classic pages swap through MM_swapImage, standards pages by the class qm-swap (also on focus).
  var links = Array.prototype.slice.call(document.querySelectorAll('a[onmouseover*="MM_swapImage"]'));
  document.querySelectorAll('img.qm-swap').forEach(function (img) { links.push(img.closest('a')); });
  for (var i = 0; i < links.length; i++) {
    var img = links[i].querySelector('img'), before = img.getAttribute('src');
    links[i].dispatchEvent(new MouseEvent('mouseover', { bubbles: true }));
    var over = img.getAttribute('src');
    links[i].dispatchEvent(new MouseEvent('mouseout', { bubbles: true }));
    var restored = img.getAttribute('src') === before;
    if (img.classList.contains('qm-swap')) {
      links[i].dispatchEvent(new FocusEvent('focus'));
      restored = restored && img.getAttribute('src') === over;
      links[i].dispatchEvent(new FocusEvent('blur'));
      restored = restored && img.getAttribute('src') === before;
    }
    result.rollovers.push({ name: img.name || img.closest('div[id]').id, swapped: over !== before,
      restored: restored, over: over });
  }
  // Every picture as the browser decoded it, the mouse-over pictures loaded on the side.
  result.images = [];
  var shown = document.querySelectorAll('img');
  for (var k = 0; k < shown.length; k++) {
    var holder = shown[k].closest('div[id]');
    result.images.push({ src: shown[k].getAttribute('src'), box: holder ? holder.id : '',
      loaded: shown[k].complete && shown[k].naturalWidth > 0,
      width: shown[k].naturalWidth, height: shown[k].naturalHeight });
  }
  result.page = decodeURIComponent(location.pathname.replace(/^.*\//, ''));
  var waiting = result.rollovers.length;
  if (!waiting) { parent.postMessage(JSON.stringify(result), '*'); return; }
  result.rollovers.forEach(function (r) {
    var picture = new Image();
    picture.onload = picture.onerror = function () {
      r.overLoaded = picture.naturalWidth > 0; r.overWidth = picture.naturalWidth; r.overHeight = picture.naturalHeight;
      if (--waiting === 0) parent.postMessage(JSON.stringify(result), '*');
    };
    picture.src = r.over;
  });
});
</script>
)";


// Writes a probed copy of a written page beside it and returns the copy's file name.
inline QString WriteProbe(const QString &folder, const QString &pageFile, const QJsonArray &expected)
{
    QFile page(folder + '/' + pageFile);
    if (!page.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromLatin1(page.readAll());
    text.replace("<head>", QStringLiteral("<head>\r\n") + kProbeHead);
    const QString body = QString::fromLatin1(kProbeBody)
                             .arg(QString::fromUtf8(QJsonDocument(expected).toJson(QJsonDocument::Compact)));
    text.replace("</body>", body + "</body>");
    const QString probed = "probe-" + pageFile;
    QFile out(folder + '/' + probed);
    if (!out.open(QIODevice::WriteOnly))
        return {};
    out.write(text.toLatin1());
    return probed;
}

// One browser run for all pages: an index page opens them one after the other in a frame of
// the window's size and gathers what their probes report. Returns the reports by file name.
inline QJsonObject RunProbes(const QString &folder, const QStringList &probes)
{
    // A page that does not answer within 30 s of its own (virtual) time is recorded as such;
    // only the answer of the page being waited for moves on, so a late answer cannot make the
    // runner skip the next page. When all are done the frame is emptied, so that nothing runs
    // on while the browser spends the rest of its time budget.
    const QString index = QStringLiteral(R"(<!DOCTYPE html><html><body style="margin:0">
<iframe id="f" style="border:0; width:1280px; height:1024px"></iframe>
<script>
var pages = %1, results = {}, next = 0, timer = 0;
function openNext() {
  window.clearTimeout(timer);
  if (next >= pages.length) {
    document.getElementById('f').src = 'about:blank';
    var out = document.createElement('pre'); out.id = 'quillprobe';
    out.textContent = JSON.stringify(results); document.body.appendChild(out); return;
  }
  var page = pages[next++];
  document.getElementById('f').src = page;
  timer = window.setTimeout(function () { results[page] = { page: page, timedOut: true }; openNext(); }, 30000);
}
window.addEventListener('message', function (e) {
  var r = JSON.parse(e.data);
  if (next === 0 || r.page !== pages[next - 1] || results[r.page]) return;
  results[r.page] = r; openNext();
});
openNext();
</script></body></html>)").arg(QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(probes)).toJson(QJsonDocument::Compact)));
    QFile file(folder + "/quillprobe-runner.html");
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(index.toUtf8());
    file.close();

    QTemporaryDir profile;
    QProcess browser;
    browser.start(kChromium, {"--headless", "--no-sandbox", "--disable-gpu",
                              "--disable-background-networking", "--disable-component-update",
                              "--disable-sync", "--no-first-run", "--mute-audio",
                              // Outside addresses in the pages (media, frames) fail at once
                              // instead of waiting on the network, and nothing leaves the host.
                              "--host-resolver-rules=MAP * ~NOTFOUND , EXCLUDE 127.0.0.1",
                              "--user-data-dir=" + profile.path(), "--window-size=1400,1100",
                              // Virtual time: enough for every page to time out.
                              "--virtual-time-budget=" + QString::number(30000 * (probes.size() + 2)),
                              "--dump-dom",
                              QUrl::fromLocalFile(file.fileName()).toString()});
    // Real time: generous, for a machine under heavy load.
    if (!browser.waitForFinished(600000)) {
        browser.kill();
        browser.waitForFinished();
        return {};
    }
    const QString dom = QString::fromUtf8(browser.readAllStandardOutput());
    const QRegularExpressionMatch match
        = QRegularExpression("<pre id=\"quillprobe\">(.*?)</pre>").match(dom);
    if (!match.hasMatch())
        return {};
    QString json = match.captured(1);
    json.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&amp;", "&");
    return QJsonDocument::fromJson(json.toUtf8()).object();
}

} // namespace
