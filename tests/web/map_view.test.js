// The page's pure functions, run by node's own test runner.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const v = require('../../web/map_view.js');

test('heights take the viewer\'s limits', () => {
  const cases = [[9.99, 'low'], [10, 'middle'], [15, 'middle'], [15.01, 'high'], [NaN, 'middle'], [-5, 'low']];
  for (const [z, kind] of cases) assert.strictEqual(v.heightClass(z), kind, String(z));
});

test('packages without a place are left off the map', () => {
  assert.deepStrictEqual(v.latLngOf({ x: 10, y: -20, z: 1 }), [-20, 10]);
  assert.strictEqual(v.latLngOf({ x: null, y: 1, z: 1 }), null);
});

test('a route keeps its order while its stops are collected, counted per position', () => {
  const a = { x: 1, y: 1, z: 1 }; const b = { x: 2, y: 2, z: 2 }; const c = { x: 3, y: 3, z: 3 };
  const twice = { x: 4, y: 4, z: 4 };
  const stops = [c, twice, a, { ...twice }, b];
  assert.deepStrictEqual(v.keepRouteStops(stops, [a, twice]), [c, { ...twice }, b]);
  assert.deepStrictEqual(v.keepRouteStops(stops, []), stops);
  assert.deepStrictEqual(v.keepRouteStops([a], [{ x: 1, y: 1, z: 2 }]), [a]);
});

test('the legs are rounded as the tool prints them and add up', () => {
  const legs = v.routeLegs({ x: 0, y: 0 }, [{ x: 3, y: 4 }, { x: 3, y: 4.0049 }, { x: 0, y: 4.0049 }]);
  assert.deepStrictEqual(legs.map((l) => l.leg), [5, 0, 3]);
  assert.deepStrictEqual(legs.map((l) => l.total), [5, 5, 8]);
  assert.deepStrictEqual(v.routeLegs({ x: 0, y: 0 }, []), []);
});

test('the overlay takes its map and size from the address, within bounds', () => {
  assert.deepStrictEqual(v.overlaySettings('?map=1&w=400&h=300'), { map: true, width: 400, height: 300 });
  assert.deepStrictEqual(v.overlaySettings(''), { map: false, width: null, height: null });
  assert.deepStrictEqual(v.overlaySettings('?map=yes&w=99&h=4001'), { map: false, width: null, height: null });
  assert.deepStrictEqual(v.overlaySettings('?w=12px&h=-300'), { map: false, width: null, height: null });
});

test('lengths show one decimal', () => {
  assert.strictEqual(v.formatLength(12.345), '12.3');
  assert.strictEqual(v.formatLength(0), '0.0');
});
