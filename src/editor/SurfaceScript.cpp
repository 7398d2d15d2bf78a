/*
 * Provides the surface page's starting markup and the script that installs window.quill on it. The
 * editor sends batches of operation arrays to quill.apply, which looks each one up by its first
 * item in an ops table, passes consecutive runs of more than one add to addAll, and returns the
 * scroll and size metrics plus the time of the call. Boxes and their overlays sit in a Map keyed
 * by element id, so later operations reach them by id without a document lookup. dump and
 * transients report what the page shows, for checks.
 */
#include "SurfaceScript.h"

// The body starts empty; the script's clear and add fill it. The SBCOMPONENT and COMPARTNER rules
// match the class names fill gives to boxes and overlays, so a border stays inside each box's
// rectangle.
QString SurfaceShellHtml()
{
    return QStringLiteral("<html><head><meta charset=\"utf-8\"><style>\n"
                          "body{margin:0;cursor:default}\n"
                          ".SBCOMPONENT,.COMPARTNER{box-sizing:border-box}\n"
                          // Tables in a text take its size, as on the written page (the
                          // quirks of this page would give them the browser's own).
                          ".SBCOMPONENT>font table{font-size:inherit}\n"
                          "</style></head><body></body></html>\n");
}

// The script keeps its own table of element nodes, so ids taken from the site (which may be
// anything, "Guide" or "GRIDDIV" included) never reach getElementById and never break the
// view's own nodes. apply() returns the scroll and size metrics the editor needs.
QString SurfaceViewScript()
{
    // The script returns early when window.quill exists, so a second run keeps the first table.
    // addAll tries three ways in turn: the markup parsed inside templates, then every box's markup
    // set apart and filled on its own, then one add at a time. It also uses one add at a time when
    // a run repeats an id. parseRun accepts a parse only when every element yields a box holding
    // one template followed by an empty overlay. The grid sits behind everything at z-index -999,
    // and the band and insert rectangles sit on top at 9999.
    return QStringLiteral(R"JS(
(function () {
  if (window.quill) return;
  const items = new Map();
  let guide = null, grid = null, band = null, ins = null;
  const px = (n) => n + 'px';
  const body = () => document.body;
  function rect(el, l, t, w, h) {
    const s = el.style; s.left = px(l); s.top = px(t); s.width = px(w); s.height = px(h);
  }
  function cursor(c) {
    if (c === 'lock') return 'not-allowed';
    return c || 'default';
  }
  function borderName(s) { return s === 'window-inset' ? 'inset' : s; }
  function look(box, bg, bw, bs, bc) {
    box.style.backgroundColor = bg || '';
    if (bs) {
      box.style.borderWidth = px(bw); box.style.borderStyle = borderName(bs);
      box.style.borderColor = bc || '';
    } else {
      box.style.borderWidth = ''; box.style.borderStyle = ''; box.style.borderColor = '';
    }
  }
  function frame(tag, z) {
    const el = document.createElement(tag);
    el.style.position = 'absolute'; el.style.boxSizing = 'border-box';
    if (z !== undefined) el.style.zIndex = z;
    return el;
  }
  const styles = [];
  function clear() {
    const b = body();
    b.innerHTML = '';
    items.clear(); guide = grid = band = ins = null;
    for (const a of ['background', 'bgColor', 'text', 'link', 'vLink', 'aLink']) b.removeAttribute(a);
    b.style.cursor = 'default';
    const ext = frame('span');
    ext.id = 'qmScrollExtender';
    ext.style.left = '1px'; ext.style.top = '3000px'; ext.style.width = '1px'; ext.style.height = '1px';
    b.appendChild(ext);
  }
  // Marquees stand still in the editing view: a running one repaints the page every frame,
  // which makes every other change wait. Stopped before their first frame, they show their
  // content in place.
  function still(box) {
    for (const m of box.getElementsByTagName('marquee')) if (m.stop) m.stop();
  }
  function remove(id) {
    const it = items.get(id);
    if (!it) return;
    it.box.remove(); it.ov.remove(); items.delete(id);
  }
  // The fixed part of a box's style (numbers only; colours and border names from the site go
  // through the style properties, which refuse what is not a value).
  function fixed(o) {
    return 'position:absolute;box-sizing:border-box;overflow:hidden;cursor:default;z-index:' + num(o[7])
      + ';left:' + num(o[3]) + 'px;top:' + num(o[4]) + 'px;width:' + num(o[5]) + 'px;height:' + num(o[6]) + 'px;';
  }
  // A box's content is laid out and drawn only near the part of the page in sight: a box has
  // its own size whatever it holds and clips what it holds, so leaving out one far away
  // changes neither its place nor the page's extent. It also keeps what the box holds
  // to the box: fixed-position markup is placed within its box, and counters count within it.
  const boxStyle = (o) => fixed(o) + 'content-visibility:auto;';
  const overlayStyle = (o) => fixed(o) + 'border:0px solid #DDA0DD;';
  // Fills a box and its overlay made from fixed(); the element's markup is parsed inside its own
  // box (or comes parsed inside a template of its own), so markup that does not close cannot
  // reach the view's other nodes.
  function fill(o, box, ov, parsed) {
    const [, id, html, , , , , , bg, bw, bs, bc, locked] = o;
    box.id = id; box.className = 'SBCOMPONENT';
    if (parsed) box.append(parsed); else box.innerHTML = html;
    if (bg || bs) look(box, bg, bw, bs, bc);
    ov.className = 'COMPARTNER'; ov.id = 'CMP-' + id;
    ov.setAttribute('leader', id);
    if (locked) ov.setAttribute('locked', locked);
    items.set(id, { box, ov });
  }
  function add(o) {
    remove(o[1]);
    const box = document.createElement('div'), ov = document.createElement('div');
    box.style.cssText = boxStyle(o);
    ov.style.cssText = overlayStyle(o);
    fill(o, box, ov);
    body().appendChild(box); body().appendChild(ov);
    still(box);
  }
  // Markup read apart from the rest of a run: what changes how the text after it is read (raw
  // text, comments, foreign content), and what a template reads otherwise than a box does
  // (forms, the head's tags, a first tag that is an end tag or a table part).
  const alone = /<\/?(?:template|script|style|textarea|title|xmp|iframe|noembed|noframes|noscript|plaintext|svg|math|form|select|base|basefont|bgsound|link|meta)|<[!?]|<\/[^a-z]/i;
  const firstTag = /<(\/?)([a-z][^\s/>]*)/i;
  const tablePart = /^(?:caption|colgroup|col|tbody|tfoot|thead|tr|td|th)$/i;
  function together(html) {
    if (alone.test(html)) return false;
    const m = firstTag.exec(html);
    return !m || (!m[1] && !tablePart.test(m[2]));
  }
  // The frames of a run and the markup of its boxes in one parse: each box's markup sits in a
  // template of its own, whose end closes whatever that markup left open. The nodes count only
  // when the result has exactly the expected shape (a box holding its template, then an empty
  // overlay, for every element); null otherwise.
  function parseRun(run, joined) {
    let text = '';
    run.forEach((o, i) => {
      text += '<div style="' + boxStyle(o) + '"><template>' + (joined[i] ? String(o[2]) : '')
        + '</template></div><div style="' + overlayStyle(o) + '"></div>';
    });
    const holder = document.createElement('div');
    holder.innerHTML = text;
    const nodes = Array.from(holder.children);
    if (nodes.length !== 2 * run.length) return null;
    for (let i = 0; i < nodes.length; i += 2) {
      const box = nodes[i], t = box.firstChild;
      if (box.childNodes.length !== 1 || !t || t.nodeName !== 'TEMPLATE' || nodes[i + 1].firstChild)
        return null;
    }
    return nodes;
  }
  // A run of new boxes (a whole page view): parsed in one step, filled while apart from the
  // page, and joining it in one insertion, so the page takes them in one step.
  function addAll(run) {
    const ids = new Set(run.map((o) => String(o[1])));
    if (ids.size !== run.length) { run.forEach(add); return; } // the later box of an id wins
    for (const id of ids) remove(id);
    const joined = run.map((o) => together(String(o[2])));
    let nodes = parseRun(run, joined);
    if (!nodes) { joined.fill(false); nodes = parseRun(run, joined); }
    if (!nodes) { run.forEach(add); return; }
    run.forEach((o, i) => {
      const box = nodes[2 * i], t = box.firstChild;
      t.remove();
      fill(o, box, nodes[2 * i + 1], joined[i] ? t.content : null);
    });
    body().append(...nodes);
    run.forEach((o, i) => { if (/marquee/i.test(String(o[2]))) still(nodes[2 * i]); });
  }
  function transient(node, shown, l, t, w, h, make) {
    if (!shown) { if (node) node.remove(); return null; }
    if (!node) { node = make(); body().appendChild(node); }
    rect(node, l, t, w, h);
    return node;
  }
  function dashed(style) {
    return () => {
      const d = frame('div', 9999);
      d.style.border = '1px ' + style + ' #000000'; d.style.overflow = 'hidden';
      return d;
    };
  }
  const ops = {
    clear,
    body(o) {
      const b = body(), names = ['text', 'bgColor', 'link', 'vLink', 'aLink', 'background'];
      names.forEach((n, i) => { if (o[i + 1]) b.setAttribute(n, o[i + 1]); else b.removeAttribute(n); });
    },
    add,
    remove(o) { remove(o[1]); },
    geom(o) { const it = items.get(o[1]); if (it) { rect(it.box, o[2], o[3], o[4], o[5]); rect(it.ov, o[2], o[3], o[4], o[5]); } },
    z(o) { const it = items.get(o[1]); if (it) { it.box.style.zIndex = o[2]; it.ov.style.zIndex = o[2]; } },
    html(o) { const it = items.get(o[1]); if (it) { it.box.innerHTML = o[2]; still(it.box); } },
    look(o) { const it = items.get(o[1]); if (it) look(it.box, o[2], o[3], o[4], o[5]); },
    mark(o) {
      const it = items.get(o[1]); if (!it) return;
      if (o[2]) it.ov.setAttribute('selstate', o[2]); else it.ov.removeAttribute('selstate');
      it.ov.style.borderWidth = px(o[3]); it.ov.style.borderStyle = o[4];
    },
    cursor(o) { const it = items.get(o[1]); if (it) { it.box.style.cursor = cursor(o[2]); it.ov.style.cursor = cursor(o[3]); } },
    lock(o) { const it = items.get(o[1]); if (!it) return; if (o[2]) it.ov.setAttribute('locked', o[2]); else it.ov.removeAttribute('locked'); },
    bodycursor(o) { body().style.cursor = cursor(o[1]); },
    guide(o) {
      guide = transient(guide, o[1], 1, 1, o[2], o[3], () => {
        const s = frame('span'); s.id = 'Guide'; s.style.border = '1px dashed #A0DDDD'; return s;
      });
    },
    grid(o) {
      if (grid) { grid.remove(); grid = null; }
      if (!o[1]) return;
      grid = frame('div', -999); grid.id = 'GRIDDIV';
      rect(grid, 0, 0, o[3], o[4]);
      // Never smaller than the visible area, whatever size the editor last knew of.
      grid.style.minWidth = '100%'; grid.style.minHeight = '100%';
      grid.innerHTML = ' ';
      if (o[2]) {
        grid.style.backgroundImage = 'url("' + o[2] + '")';
      } else {
        const c = o[6] || '#c0c0c0', g = px(o[5] || 20);
        grid.style.backgroundImage = 'linear-gradient(to right,' + c + ' 1px,transparent 1px),'
          + 'linear-gradient(to bottom,' + c + ' 1px,transparent 1px)';
        grid.style.backgroundSize = g + ' ' + g;
      }
      body().insertBefore(grid, body().firstChild);
    },
    band(o) { band = transient(band, o[1], o[2], o[3], o[4], o[5], dashed('dotted')); },
    insert(o) {
      ins = transient(ins, o[1], o[2], o[3], o[4], o[5], () => {
        const d = frame('div', 9999);
        d.style.border = '2px solid #DDA0DD'; d.style.overflow = 'hidden'; d.style.cursor = 'default';
        return d;
      });
    },
    sheets(o) {
      const texts = o.slice(1), head = document.head || document.documentElement;
      while (styles.length < texts.length) { const s = document.createElement('style'); head.appendChild(s); styles.push(s); }
      styles.forEach((s, i) => { s.textContent = i < texts.length ? String(texts[i]) : ''; });
    },
    scrollto(o) { const it = items.get(o[1]); if (it) it.ov.scrollIntoView({ block: 'nearest', inline: 'nearest' }); },
  };
  // When the page last finished drawing a frame after a batch that built boxes, in
  // milliseconds since the epoch (checks and benchmarks): a frame callback runs just before the
  // frame is drawn, a message it posts is taken just after.
  let drawnAt = 0;
  function stampFrame() {
    requestAnimationFrame(() => {
      const c = new MessageChannel();
      c.port1.onmessage = () => { drawnAt = performance.timeOrigin + performance.now(); c.port1.close(); };
      c.port2.postMessage(0);
    });
  }
  function metrics() {
    const se = document.scrollingElement || document.body;
    return [se.scrollLeft, se.scrollTop, se.clientWidth, se.clientHeight, se.scrollWidth, se.scrollHeight];
  }
  function num(v) { return parseInt(v, 10) || 0; }
  // What the page really shows, for checks: every element's nodes in document order.
  function dump() {
    const out = [];
    for (const n of body().children) {
      if (n.className !== 'SBCOMPONENT') continue;
      const it = items.get(n.id); if (!it || it.box !== n) continue;
      const r = n.getBoundingClientRect(), se = document.scrollingElement || document.body;
      const ov = it.ov, cs = getComputedStyle(n);
      out.push({ id: n.id, cls: n.className, ovId: ov.id, ovCls: ov.className,
        leader: ov.getAttribute('leader'), locked: ov.getAttribute('locked'),
        selstate: ov.getAttribute('selstate'), z: num(n.style.zIndex), ovz: num(ov.style.zIndex),
        rect: [Math.round(r.left + se.scrollLeft), Math.round(r.top + se.scrollTop), Math.round(r.width), Math.round(r.height)],
        ovRect: [ov.offsetLeft, ov.offsetTop, ov.offsetWidth, ov.offsetHeight],
        mark: num(ov.style.borderWidth), markStyle: ov.style.borderStyle,
        border: num(cs.borderLeftWidth), next: n.nextElementSibling === ov, html: n.innerHTML });
    }
    return out;
  }
  window.quill = {
    // The metrics, then when the changes were applied (milliseconds since the epoch).
    apply(list) {
      let built = false;
      for (let i = 0; i < list.length;) {
        let j = i;
        while (j < list.length && list[j][0] === 'add') ++j;
        if (j - i > 1) { addAll(list.slice(i, j)); i = j; built = true; continue; }
        const o = list[i++], f = ops[o[0]]; if (f) f(o);
      }
      if (built) stampFrame();
      const m = metrics(); m.push(performance.timeOrigin + performance.now()); return m;
    },
    metrics, dump,
    drawnAt: () => drawnAt,
    // The transient rectangles as shown (checks): [left, top, width, height, border], or null.
    transients() {
      const r = (n) => n ? [n.offsetLeft, n.offsetTop, n.offsetWidth, n.offsetHeight,
        getComputedStyle(n).borderTopStyle + ' ' + num(getComputedStyle(n).borderTopWidth) + ' '
        + getComputedStyle(n).borderTopColor] : null;
      return { band: r(band), insert: r(ins) };
    },
  };
})();
)JS");
}
