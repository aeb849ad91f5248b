// No player's word is left outside the words tables: the page's HTML holds no sentence of its
// own, its scripts none but what goes to the console, and the platforms' boxes and the page's
// lines are given no literal text. A sentence written straight into one of these would stay
// English for a Japanese player.
// Usage: node words_test.mjs SOURCE_DIR [PAGE_FOLDER]
import assert from 'node:assert/strict';
import { readFileSync, readdirSync } from 'node:fs';
import { join } from 'node:path';

const [source, pageFolder] = process.argv.slice(2);
const web = join(source, 'platform/web');
let failures = 0;
const check = (name, body) => {
  try {
    body();
    console.log(`ok - ${name}`);
  } catch (e) {
    failures++;
    console.log(`not ok - ${name}\n${e.message}`);
  }
};

// Three words or more, the first capitalised: a sentence, as opposed to a name, a key or a tag.
const SENTENCE = /\b[A-Z][a-z']+(?:,? [a-z'(),]+){2,}/;
// Names and marks the page shows as they are in every language.
const AS_THEY_ARE = new Set(['V.E.X.A.', '日本語', 'English', '·', ':']);

// Strips what a player never reads: comments, and what goes to the console.
const playerVisible = (script) => script
  .replace(/\/\*[^]*?\*\//g, '')
  .split('\n').filter((line) => !/^\s*\/\//.test(line) && !/console\.(warn|log|error)/.test(line))
  .map((line) => line.replace(/\s\/\/ .*$/, '')).join('\n');

const literals = (script) => [...script.matchAll(/'((?:[^'\\\n]|\\.)*)'|`((?:[^`\\]|\\.)*)`|"((?:[^"\\\n]|\\.)*)"/g)]
  .map((m) => m[1] ?? m[2] ?? m[3]);

export function sentencesInScript(script) {
  return literals(playerVisible(script)).filter((text) => SENTENCE.test(text));
}

export function sentencesInHtml(html) {
  const body = html.replace(/<script[^]*?<\/script>/g, '').replace(/<style[^]*?<\/style>/g, '')
    .replace(/<!--[^]*?-->/g, '');
  const found = [];
  for (const m of body.matchAll(/>([^<]+)</g)) {
    const text = m[1].trim();
    if (text && !AS_THEY_ARE.has(text) && !/^\{\{\{ \w+ \}\}\}$/.test(text)) found.push(text);
  }
  for (const m of body.matchAll(/\b(aria-label|title|alt|content|placeholder)="([^"]*)"/g))
    if (SENTENCE.test(m[2])) found.push(`${m[1]}="${m[2]}"`);
  return found;
}

// The check itself, on small pieces that each hold one sentence of their own.
check('the scan finds a sentence written straight into a page or a script', () => {
  assert.deepEqual(sentencesInHtml('<p>Paused: click to go on.</p><p data-word="x"></p>'), ['Paused: click to go on.']);
  assert.deepEqual(sentencesInHtml('<button title="Full screen now please"></button>'), ['title="Full screen now please"']);
  assert.deepEqual(sentencesInScript("say('The sound cannot be played here.');\nconsole.warn('Only the console hears this');"),
    ['The sound cannot be played here.']);
  assert.deepEqual(sentencesInScript("sayWord('page-no-sound');"), []);
});

check('index.html holds no sentence of its own', () => {
  assert.deepEqual(sentencesInHtml(readFileSync(join(web, 'index.html'), 'utf8')), []);
});

check("the page's scripts say nothing but through the words", () => {
  const html = readFileSync(join(web, 'index.html'), 'utf8');
  const inline = [...html.matchAll(/<script>([^]*?)<\/script>/g)].map((m) => m[1]).join('\n');
  const scripts = readdirSync(web).filter((name) => name.endsWith('.js'));
  const found = [...sentencesInScript(inline)];
  for (const name of scripts) found.push(...sentencesInScript(readFileSync(join(web, name), 'utf8')).map((t) => `${name}: ${t}`));
  assert.deepEqual(found, []);
});

check("the platforms' boxes and the page's lines are given no literal text", () => {
  const calls = /\b(ShowErrorBox|ShowStartErrorBox|ShowNoticeBox|MessageBoxW|SDL_ShowSimpleMessageBox|PageSay)\s*\(([^;]*)\)/g;
  const found = [];
  for (const folder of ['platform/sdl', 'platform/windows', 'platform/shared', 'platform/web']) {
    for (const name of readdirSync(join(source, folder)).filter((n) => /\.(cpp|h)$/.test(n))) {
      const code = readFileSync(join(source, folder, name), 'utf8').replace(/\/\/.*$/gm, '');
      for (const m of code.matchAll(calls))
        if (/"[^"]*[A-Za-z]+ [A-Za-z]+[^"]*"/.test(m[2]) && !/EM_JS/.test(m[0])) found.push(`${folder}/${name}: ${m[0].slice(0, 90)}`);
    }
  }
  assert.deepEqual(found, []);
});

if (pageFolder) {
  check('the built page carries every word of both languages', () => {
    const html = readFileSync(join(pageFolder, 'index.html'), 'utf8');
    const words = JSON.parse(/window\.VEXA_WORDS = (\{[^]*?\});\n/.exec(html)[1]);
    assert.deepEqual(Object.keys(words.ja).sort(), Object.keys(words.en).sort());
    for (const m of html.matchAll(/data-word(?:-[a-z-]+)?="([\w-]+)"/g)) assert.ok(m[1] in words.en, `no word ${m[1]}`);
    for (const m of readFileSync(join(web, 'page.js'), 'utf8').matchAll(/(?:sayWord|vexaWord)\('([\w-]+)'/g))
      assert.ok(m[1] in words.en, `page.js asks for ${m[1]}, which no table holds`);
  });
}

console.log(failures ? `${failures} failed` : 'all passed');
process.exit(failures ? 1 : 0);
