// The page's CJK font hint, without a browser: web/page.js in a bare context with a stand-in
// storage, file system and fetch. A player who picks a CJK language gets the font fetched before
// the next start; one who goes back to a Latin language does not fetch it any more.
// Usage: node cjk-hint-test.mjs PAGE_JS
import {readFileSync} from 'node:fs';
import vm from 'node:vm';
import assert from 'node:assert/strict';

const source = readFileSync(process.argv[2], 'utf8');
const font = '/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc';

function start(storage) {
  const fetched = [];
  const context = {
    Module: {},
    localStorage: {
      getItem: (k) => (k in storage ? storage[k] : null),
      setItem: (k, v) => { storage[k] = String(v); },
      removeItem: (k) => { delete storage[k]; },
    },
    fetch: (url) => { fetched.push(url); return new Promise(() => {}); },
    addRunDependency: () => {}, removeRunDependency: () => {},
    FS: {}, console,
    document: {addEventListener: () => {}, visibilityState: 'visible'},
    window: {addEventListener: () => {}},
    history: {pushState: () => {}},
    navigator: {},
  };
  vm.createContext(context);
  vm.runInContext(source, context);
  // What the page does before the game starts.
  context.Module.runehold.fetchCjkIfNeeded();
  return {page: context.Module.runehold, fetched};
}

const storage = {};
let run = start(storage);
assert.deepEqual(run.fetched, [], 'a first start fetches no CJK font');
assert.equal(run.page.cjkFont(font), false);
assert.equal(run.fetched.length, 1, 'choosing a CJK language fetches the font');

run = start(storage);
assert.equal(run.fetched.length, 1, 'the next start fetches it before the game runs');
run.page.cjkFontNotNeeded();

run = start(storage);
assert.deepEqual(run.fetched, [], 'after going back to a Latin language a start fetches nothing');
console.log('cjk hint test passed');
