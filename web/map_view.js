// What the map page and the overlay share: the packages drawn as the
// viewer draws them (red, shaped by height), the pickups as fading ghosts,
// and the live stream from the server. The functions at the top are pure
// and tested on their own (test/map_view.test.js); the rest draws with
// Leaflet, on its flat coordinate system: one map unit is one world unit,
// latitude is the world's y and longitude its x.
'use strict';

// The viewer's limits: low below 10, high above 15, middle between (and a
// height that is no number).
function heightClass(z) {
  if (z < 10) return 'low';
  if (z > 15) return 'high';
  return 'middle';
}

// How long a collected package shows as a ghost, as in the viewer.
const kPickupShownMs = 5000;

// A map position for Leaflet, or null for a package that has no place.
function latLngOf(p) {
  if (typeof p.x !== 'number' || typeof p.y !== 'number') return null;
  return [p.y, p.x];
}

// "1,234.5" style lengths would need a locale; the viewer writes plain
// numbers with one decimal.
function formatLength(value) {
  return (Math.round(value * 10) / 10).toFixed(1);
}

function sameSpot(a, b) {
  return a.x === b.x && a.y === b.y && a.z === b.z;
}

// A route kept while its packages are collected: the stops that the change
// took away leave it, counted per position, and the rest keep their order.
function keepRouteStops(stops, collected) {
  const gone = collected.slice();
  return stops.filter((stop) => {
    const i = gone.findIndex((p) => sameSpot(p, stop));
    if (i < 0) return true;
    gone.splice(i, 1);
    return false;
  });
}

// The legs from `from` through the stops, each rounded to hundredths as the
// tool prints them, and the running totals.
function routeLegs(from, stops) {
  let previous = from;
  let total = 0;
  return stops.map((stop) => {
    const leg = Math.round(Math.hypot(stop.x - previous.x, stop.y - previous.y) * 100) / 100;
    total = Math.round((total + leg) * 100) / 100;
    previous = stop;
    return { stop, leg, total };
  });
}

// The overlay's settings from its address: ?map=1 adds the small map,
// ?w=...&h=... size it in CSS pixels (from 100 to 4000; anything else is
// left to the browser's window).
function overlaySettings(search) {
  const params = new URLSearchParams(search);
  const size = (name) => {
    const text = params.get(name);
    if (text === null || !/^[0-9]{1,4}$/.test(text)) return null;
    const value = Number(text);
    return value >= 100 && value <= 4000 ? value : null;
  };
  return { map: params.get('map') === '1', width: size('w'), height: size('h') };
}

// ---- drawing, with Leaflet

const kWorldBounds = [[-2048, -2048], [2048, 2048]];

// The marker's picture: the viewer's triangle down, square and triangle up.
function markerSvg(kind) {
  const shapes = {
    low: '<polygon points="1,2 13,2 7,13"/>',
    middle: '<rect x="2" y="2" width="10" height="10"/>',
    high: '<polygon points="1,12 13,12 7,1"/>',
  };
  return '<svg viewBox="0 0 14 14" width="14" height="14">' + shapes[kind] + '</svg>';
}

function markerIcon(p, extraClass) {
  const kind = heightClass(p.z);
  return L.divIcon({
    className: 'package package-' + kind + (extraClass ? ' ' + extraClass : ''),
    html: markerSvg(kind),
    iconSize: [14, 14],
    iconAnchor: [7, 7],
  });
}

// A Leaflet map of the world in `element`, with the map picture; options
// go to Leaflet (an overlay's small map turns the controls off).
function createWorldMap(element, options) {
  const map = L.map(element, Object.assign({
    crs: L.CRS.Simple,
    minZoom: -4,
    maxZoom: 4,
    zoomSnap: 0.25,
    zoomDelta: 0.5,
    wheelPxPerZoomLevel: 90,
    attributionControl: false,
    maxBounds: [[-3072, -3072], [3072, 3072]],
    maxBoundsViscosity: 0.8,
  }, options || {}));
  L.imageOverlay('map.jpg', kWorldBounds).addTo(map);
  map.fitBounds(kWorldBounds);
  const packages = L.layerGroup().addTo(map);
  const ghosts = L.layerGroup().addTo(map);
  return { map, packages, ghosts };
}

function showPackages(view, list) {
  view.packages.clearLayers();
  for (const p of list) {
    const at = latLngOf(p);
    if (at) L.marker(at, { icon: markerIcon(p), interactive: false, keyboard: false }).addTo(view.packages);
  }
}

// Ghosts fade out by CSS over their time and are then taken away.
function showGhosts(view, collected) {
  view.ghosts.clearLayers();
  for (const p of collected) {
    const at = latLngOf(p);
    if (at) L.marker(at, { icon: markerIcon(p, 'ghost'), interactive: false, keyboard: false }).addTo(view.ghosts);
  }
  clearTimeout(view.ghostTimer);
  view.ghostTimer = setTimeout(() => view.ghosts.clearLayers(), kPickupShownMs);
}

// Follows the server's stream: handlers.state(data) on each (re)connect,
// handlers.change(data) on each change of the savegame, and
// handlers.connected(yes) when the connection comes and goes. A stream
// that stays silent past two heartbeats is taken as lost and opened anew.
function followServer(handlers) {
  let source = null;
  let silence = null;
  let retry = null;
  const kSilentMs = 40000;
  const watchSilence = () => {
    clearTimeout(silence);
    silence = setTimeout(reopen, kSilentMs);
  };
  const open = () => {
    source = new EventSource('events');
    watchSilence();
    source.addEventListener('open', () => handlers.connected(true));
    source.addEventListener('state', (e) => { watchSilence(); handlers.state(JSON.parse(e.data)); });
    source.addEventListener('change', (e) => { watchSilence(); handlers.change(JSON.parse(e.data)); });
    source.addEventListener('alive', watchSilence);
    source.addEventListener('error', () => {
      handlers.connected(false);
      // The browser tries again by itself unless the server said no (a
      // full server, a restart that refused): then after a pause.
      if (source.readyState === EventSource.CLOSED) {
        clearTimeout(retry);
        retry = setTimeout(reopen, 2000);
      }
    });
  };
  function reopen() {
    clearTimeout(retry);
    clearTimeout(silence);
    if (source) source.close();
    handlers.connected(false);
    open();
  }
  open();
}

if (typeof module === 'object') {
  module.exports = { heightClass, latLngOf, formatLength, keepRouteStops, routeLegs, overlaySettings, kPickupShownMs };
}
