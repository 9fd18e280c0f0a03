// The map page: the packages left on the player's map, the count, the
// pickups of each save, and a pin set by a tap with the nearest packages
// and the route from it, both computed by the server with the viewer's own
// functions. The pin is this page's own: each phone may have its own.
'use strict';

const kNumberedStops = 3;

const view = createWorldMap('map', { zoomControl: false });
L.control.zoom({ position: 'topleft' }).addTo(view.map);
const routeLayer = L.layerGroup().addTo(view.map);
const pinLayer = L.layerGroup().addTo(view.map);

const page = {
  packages: [],
  pin: null,          // {x, y}
  route: [],          // the stops, kept in order while collected
  nearest: [],
  asked: 0,           // answers to older questions are dropped
};

const el = (id) => document.getElementById(id);

function showCount(count) {
  el('count').textContent = count + (count === 1 ? ' package left' : ' packages left');
}

function showCollected(n) {
  const box = el('collected');
  box.textContent = n + ' collected';
  box.hidden = false;
  clearTimeout(showCollected.timer);
  showCollected.timer = setTimeout(() => { box.hidden = true; }, kPickupShownMs);
}

function showConnected(yes) {
  el('offline').hidden = yes;
}

function drawRoute() {
  routeLayer.clearLayers();
  const list = el('route');
  list.textContent = '';
  if (!page.pin) {
    el('route-summary').textContent = '';
    return;
  }
  const legs = routeLegs(page.pin, page.route);
  const points = [[page.pin.y, page.pin.x]].concat(page.route.map((s) => [s.y, s.x]));
  if (points.length > 2) {
    L.polyline(points.slice(1), { color: '#d940f2', weight: 2, interactive: false }).addTo(routeLayer);
  }
  if (points.length > 1) {
    L.polyline(points.slice(0, 2), { color: '#ffb3ff', weight: 5, interactive: false }).addTo(routeLayer);
  }
  legs.slice(0, kNumberedStops).forEach((leg, i) => {
    L.marker([leg.stop.y, leg.stop.x], {
      icon: L.divIcon({ className: 'stop-number', html: String(i + 1), iconSize: [22, 22], iconAnchor: [-4, 26] }),
      interactive: false, keyboard: false,
    }).addTo(routeLayer);
    const row = document.createElement('li');
    row.textContent = 'stop ' + (i + 1) + ': ' + formatLength(leg.leg) + ' away';
    list.appendChild(row);
  });
  const left = legs.length > 0 ? legs[legs.length - 1].total : 0;
  el('route-summary').textContent = legs.length === 0 ? 'Route: nothing left'
    : 'Route: ' + legs.length + (legs.length === 1 ? ' stop, ' : ' stops, ') + formatLength(left) + ' left';
}

function drawNearest() {
  const list = el('nearest');
  list.textContent = '';
  for (const p of page.nearest) {
    const row = document.createElement('li');
    row.textContent = formatLength(p.distance) + ' ' + p.direction;
    row.dataset.x = p.x;
    row.dataset.y = p.y;
    list.appendChild(row);
  }
  el('from-pin').hidden = !page.pin;
  el('hint').hidden = !!page.pin;
}

function drawPin() {
  pinLayer.clearLayers();
  if (!page.pin) return;
  L.marker([page.pin.y, page.pin.x], {
    icon: L.divIcon({ className: 'pin', html: '<svg viewBox="0 0 20 20" width="20" height="20"><polygon points="10,1 19,10 10,19 1,10"/></svg>', iconSize: [20, 20], iconAnchor: [10, 10] }),
    keyboard: false,
    zIndexOffset: 1000,  // above the markers and the stops' numbers
  }).on('click', () => { page.pin = null; page.route = []; page.nearest = []; drawAll(); }).addTo(pinLayer);
}

function drawAll() {
  drawPin();
  drawNearest();
  drawRoute();
}

// Asks the server for the nearest packages and the route from the pin.
// keepRoute: the route only lost packages, so its order stays.
async function askAboutPin(keepRoute, collected) {
  if (!page.pin) return;
  const asked = ++page.asked;
  const { x, y } = page.pin;
  let answer = null;
  try {
    const response = await fetch('near?x=' + encodeURIComponent(x) + '&y=' + encodeURIComponent(y));
    if (response.ok) answer = await response.json();
  } catch (error) {
    answer = null;
  }
  if (asked !== page.asked || !page.pin) return;
  if (!answer) {
    if (keepRoute) page.route = keepRouteStops(page.route, collected);
    drawAll();
    return;
  }
  page.nearest = answer.nearest;
  page.route = keepRoute ? keepRouteStops(page.route, collected) : answer.route.stops;
  drawAll();
}

view.map.on('click', (e) => {
  // Leaflet's latitude is the world's y, its longitude the world's x.
  page.pin = { x: Math.round(e.latlng.lng * 100) / 100, y: Math.round(e.latlng.lat * 100) / 100 };
  drawAll();
  askAboutPin(false, []);
});

followServer({
  connected: showConnected,
  state(data) {
    page.packages = data.packages;
    showCount(data.count);
    showPackages(view, data.packages);
    askAboutPin(false, []);
  },
  change(data) {
    page.packages = data.packages;
    showCount(data.count);
    showPackages(view, data.packages);
    if (data.collected.length > 0) {
      showGhosts(view, data.collected);
      showCollected(data.collected.length);
    }
    askAboutPin(data.new === 0, data.collected);
  },
});
