// The overlay for a streaming program's browser source: the count and the
// pickups, large, on a transparent page; with ?map=1 a small map as well,
// sized by ?w= and ?h=.
'use strict';

const settings = overlaySettings(window.location.search);
const board = document.getElementById('board');
if (settings.width) board.style.width = settings.width + 'px';
if (settings.height) board.style.height = settings.height + 'px';

let view = null;
if (settings.map) {
  const box = document.getElementById('minimap');
  box.hidden = false;
  view = createWorldMap(box, {
    zoomControl: false, dragging: false, touchZoom: false, scrollWheelZoom: false,
    doubleClickZoom: false, boxZoom: false, keyboard: false,
  });
  new ResizeObserver(() => { view.map.invalidateSize(); view.map.fitBounds([[-2048, -2048], [2048, 2048]]); }).observe(box);
}

function show(data, change) {
  document.getElementById('count').textContent = String(data.count);
  document.getElementById('count-label').textContent = data.count === 1 ? 'package left' : 'packages left';
  if (view) showPackages(view, data.packages);
  if (change && data.collected.length > 0) {
    const line = document.getElementById('collected');
    line.textContent = data.collected.length + ' collected';
    line.hidden = false;
    clearTimeout(show.timer);
    show.timer = setTimeout(() => { line.hidden = true; }, kPickupShownMs);
    if (view) showGhosts(view, data.collected);
  }
}

followServer({
  connected(yes) { document.getElementById('offline').hidden = yes; },
  state(data) { show(data, false); },
  change(data) { show(data, true); },
});
