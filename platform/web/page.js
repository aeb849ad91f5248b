// The page's side: mouse and fingers, the start and pause screens, sound, the save's keeping and
// the line that tells the player what went wrong. The game itself runs in a worker (game.js,
// started by index.html's head as `vexaGame`): the page sends it the input, in order, and
// hears what to show and play. view.js places the canvas, touch.js reads the fingers.
var VexaPage = (function () {
  const said = new Set();
  const game = window.vexaGame;
  const canvas = document.getElementById('screen');
  let held = 0, lastX = 0, lastY = 0, fingers = null;
  let audio = null, audioFailed = false, playing = null, cues = [];
  const sounds = new Map();
  let keepAsked = false, firstFrame = null;
  let ready = false, going = false, handedOver = false;

  function element(id) { return document.getElementById(id); }
  function tell(message, transfer) { if (game) game.postMessage(message, transfer || []); }

  // One line for the player; a line said before is not repeated. An error ends the game, and
  // the first is the only one shown (index.html's vexaFail): what follows from it goes to the
  // console. The page's own lines are named by their key among the players' words, so they
  // follow a switch of language; the game's come as it wrote them.
  function say(text, isError) {
    if (isError) {
      if (window.vexaFailed) console.warn(text);
      window.vexaFail(text);
      halt();
      return null;
    }
    if (said.has(text)) return null;
    said.add(text);
    const line = document.createElement('p');
    line.textContent = text;
    line.className = 'note';
    element('status').appendChild(line);
    return line;
  }

  function sayWord(key, values, isError) {
    if (isError) {
      window.vexaFail(key, values);
      halt();
      return null;
    }
    const line = say(window.vexaWord(key, values), false);
    if (line) {
      line.dataset.word = key;
      if (values) line.dataset.values = JSON.stringify(values);
    }
    return line;
  }

  // What the browser or emscripten reports on its own, in one sentence for the player.
  function fail(detail) {
    console.warn(detail);
    sayWord(ready ? 'page-error' : 'page-file-damaged', null, true);
  }

  function halt() {
    if (going) tell({ kind: 'pause' });
    going = false;
    stopSound();
  }

  // ---- the screen over the game: loading, start, pause -----------------------------------
  let covered = 'loading';
  function cover(mode) {
    covered = mode;
    if (window.vexaFailed) return;
    element('cover').hidden = mode === null;
    element('cover').classList.toggle('paused', mode === 'paused');
    element('howto').hidden = mode === 'paused';
    element('paused').hidden = mode !== 'paused';
    const go = element('go');
    go.disabled = mode === 'loading';
    if (mode !== 'loading') go.textContent = window.vexaWord(mode === 'paused' ? 'page-go-on' : 'page-start');
  }

  // The player is there: the first click starts the steps, a click after a pause goes on. The
  // pointer is where that click was, over the game; elsewhere (or a key) the game takes the
  // fighter's own place: nothing moves the fighter before the player does.
  function goOn(e) {
    if (!ready || going || window.vexaFailed) return;
    going = true;
    cover(null);
    document.documentElement.classList.add('playing');
    resumeSound();
    window.scrollTo(0, element('stage').offsetTop);  // the whole game in view, the page's text below
    canvas.focus({ preventScroll: true });
    let at = null;
    if (e && e.detail > 0) {
      toGame(e);
      if (lastX >= 0 && lastX < VexaView.GAME_W && lastY >= 0 && lastY < VexaView.GAME_H) at = [lastX, lastY];
    }
    tell({ kind: 'go', at });
  }

  // Hidden (another tab, minimised, the phone locked): no step runs, nothing stays held, and
  // the pause screen waits for the player's return.
  function pause() {
    if (!going) return;
    releaseAll();
    fingers.reset();
    halt();
    document.documentElement.classList.remove('playing');
    if (audio && audio.suspend) audio.suspend().catch(() => {});
    cover('paused');
  }

  // ---- mouse and fingers -------------------------------------------------------------------
  function toGame(e) {
    const p = VexaView.toGame(canvas, e.clientX, e.clientY);
    lastX = p.x;
    lastY = p.y;
  }

  // One mouse event for the game, in game pixels: `kind` 0 down, 1 move, 2 up; `button` 0 left,
  // 1 right, 2 middle; with the buttons held after it.
  function mouse(kind, button) {
    if (going) tell({ kind: 'mouse', event: [kind, button, held, lastX, lastY] });
  }

  // Button bits as the game counts them (1 left, 2 right, 4 middle) are the pointer's own.
  const BUTTONS = [{ bit: 1, button: 0 }, { bit: 2, button: 1 }, { bit: 4, button: 2 }];

  // Each button that changed is one press or release, even in a chord, which the browser
  // reports as a move.
  function pointer(e) {
    toGame(e);
    const now = e.buttons & 7;
    let changed = false;
    for (const b of BUTTONS) {
      if ((held & b.bit) === (now & b.bit)) continue;
      held ^= b.bit;
      mouse((now & b.bit) ? 0 : 2, b.button);
      changed = true;
    }
    if (!changed && e.type === 'pointermove') mouse(1, 0);
  }

  // Buttons the page will never hear released (the window lost the focus) are let go.
  function releaseAll() {
    for (const b of BUTTONS) {
      if (!(held & b.bit)) continue;
      held ^= b.bit;
      mouse(2, b.button);
    }
  }

  // Where the first finger rests, shown by a ring; held past a tap, it steers.
  const ring = element('finger');
  function showFinger(e, steering) {
    if (!e) {
      ring.hidden = true;
      return;
    }
    const box = element('stage').getBoundingClientRect();
    ring.style.left = e.clientX - box.left + 'px';
    ring.style.top = e.clientY - box.top + 'px';
    ring.classList.toggle('steering', steering);
    ring.hidden = false;
  }

  // What touch.js makes of the fingers, as the mouse would say it.
  const fingerMouse = {
    move(e) {
      toGame(e);
      mouse(1, 0);
    },
    show: showFinger,
    press(button) {
      held |= BUTTONS[button].bit;
      mouse(0, button);
    },
    release(button) {
      if (!(held & BUTTONS[button].bit)) return;
      held &= ~BUTTONS[button].bit;
      mouse(2, button);
    },
  };

  // The whole stage hears the pointer, the black around the game and the lines below it too: a
  // finger anywhere steers by where it is across the game's width. Its buttons and cards are
  // their own.
  function listen() {
    fingers = VexaTouch.create(fingerMouse);
    const stage = element('stage');
    const touch = (e) => e.pointerType === 'touch';
    const own = (e) => e.target.closest && e.target.closest('button, a, #cover');
    stage.addEventListener('pointerdown', (e) => {
      if (own(e)) return;
      stage.setPointerCapture(e.pointerId);
      e.preventDefault();
      if (touch(e)) fingers.down(e);
      else pointer(e);
    });
    stage.addEventListener('pointermove', (e) => (touch(e) ? fingers.move(e) : own(e) ? null : pointer(e)));
    stage.addEventListener('pointerup', (e) => (touch(e) ? fingers.up(e) : pointer(e)));
    stage.addEventListener('pointercancel', (e) => (touch(e) ? fingers.up(e) : releaseAll()));
    stage.addEventListener('contextmenu', (e) => e.preventDefault());
    window.addEventListener('blur', releaseAll);
    element('cover').addEventListener('click', goOn);
    document.addEventListener('visibilitychange', () => { if (document.hidden) pause(); });
  }

  // ---- sound --------------------------------------------------------------------------------
  // Opening the sound device and decoding every cue take a noticeable time: done when the page
  // is idle before the first click, which then only resumes the sound browsers hold back
  // until a click.
  function prepareSound() {
    if (audio || audioFailed) return;
    const Context = window.AudioContext || window.webkitAudioContext;
    try {
      audio = Context ? new Context() : null;
    } catch (e) {
      audio = null;
    }
    if (!audio) {
      audioFailed = true;
      sayWord('page-no-sound');
      return;
    }
    decodeCues();
  }

  function decodeCues() {
    for (const cue of cues) {
      audio.decodeAudioData(cue.bytes).then((buffer) => sounds.set(cue.path, buffer),
        () => sayWord('page-cue-failed', { file: cue.path.replace(/.*\//, '') }));
    }
    cues = [];
  }

  // The cues come just after the game is ready, so reading them never holds the start back.
  function takeCues(m) {
    cues = cues.concat(m.cues);
    if (audio) decodeCues();
  }

  function whenIdle(work) {
    if (window.requestIdleCallback) requestIdleCallback(work, { timeout: 2000 });
    else setTimeout(work, 200);
  }

  function resumeSound() {
    prepareSound();  // a click quicker than the idle time
    if (audio && audio.state !== 'running') audio.resume().catch(() => {});
  }

  function stopSound() {
    if (!playing) return;
    try { playing.stop(); } catch (e) { /* already ended */ }
    playing = null;
  }

  // One channel: a new cue stops the one playing.
  function play(path, loop) {
    if (!audio) return;
    stopSound();
    const buffer = sounds.get(path);
    if (!buffer) return;
    const source = audio.createBufferSource();
    source.buffer = buffer;
    source.loop = loop;
    source.connect(audio.destination);
    source.start();
    playing = source;
  }

  // The game's first frame is the page's start-up figure.
  function painted() {
    if (firstFrame !== null) return;
    firstFrame = performance.now();
    performance.mark('vexa-first-frame');
  }

  // A browser that could not hand the canvas to the game's worker is sent each part to put.
  function putPart(m) {
    const image = new ImageData(new Uint8ClampedArray(m.pixels), m.width, m.height);
    VexaView.context().putImageData(image, m.x, m.y);
  }

  // The message panel's newest line (the chosen command's prompt is one) for screen readers,
  // and on an upright phone the panel's last lines below the game, as text big enough to read.
  const LINES_SHOWN = 4;
  function speak(m) {
    element('spoken').textContent = m.line;
    const list = element('lines');
    list.replaceChildren(...m.lines.filter((line) => line !== '').slice(-LINES_SHOWN).map((line) => {
      const item = document.createElement('li');
      item.textContent = line;
      return item;
    }));
  }

  // The report is the game's file: the worker is asked for it, and its answer is the download.
  function askReport(e) {
    e.preventDefault();
    if (!game) return;
    tell({ kind: 'report' });
  }

  let noReport = null;
  function downloadReport(m) {
    if (!m.bytes) {
      noReport = noReport || sayWord('page-no-report');
      return;
    }
    // A report now: the line that said there was none is no longer true.
    if (noReport) {
      said.delete(noReport.textContent);
      noReport.remove();
      noReport = null;
    }
    const blob = new Blob([m.bytes], { type: 'text/plain; charset=Shift_JIS' });
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = 'レポート.txt';
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
  }

  // Once there is a save, the browser is asked to keep it through a shortage of space; where
  // it will not promise, the player hears it once, not on every visit.
  function keepStorage() {
    if (keepAsked) return;
    keepAsked = true;
    const warn = () => {
      try {
        if (localStorage.getItem('vexa-kept-note')) return;
        localStorage.setItem('vexa-kept-note', '1');
      } catch (e) { /* no memory of having said it: say it */ }
      sayWord('page-not-kept');
    };
    const storage = navigator.storage;
    if (!storage || !storage.persist) {
      warn();
      return;
    }
    storage.persisted().then((kept) => kept || storage.persist()).then((kept) => { if (!kept) warn(); }, warn);
  }

  // The player's language (index.html's head chose it: the one chosen here before, else the
  // browser's own).
  function language() { return window.vexaLang; }

  // The player's choice, kept in the browser. The page's words change at once; the game goes
  // on where it is, and its next line is in the new language.
  function chooseLanguage(lang) {
    try { localStorage.setItem('vexa-lang', lang); } catch (e) { /* not remembered */ }
    if (lang === window.vexaLang) return;
    window.vexaLang = lang;
    window.vexaShowWords();
    VexaView.fit();
    cover(covered);
    const failure = window.vexaFailedWord;
    if (failure) {
      window.vexaFailed = window.vexaWord(failure.key, failure.values);
      element('cover-error').textContent = element('failed').textContent = window.vexaFailed;
    }
    showLanguageSwitch();
    tell({ kind: 'lang', lang });
  }

  function showLanguageSwitch() {
    // What a screen reader is given is in the game's language.
    element('spoken').lang = language();
    for (const button of document.querySelectorAll('#lang [data-lang]'))
      button.setAttribute('aria-pressed', String(button.dataset.lang === language()));
  }

  function listenToLanguageSwitch() {
    showLanguageSwitch();
    for (const button of document.querySelectorAll('#lang [data-lang]')) {
      // Choosing is not starting: the click stays on the switch, not on the start screen below it.
      button.addEventListener('click', (e) => {
        e.stopPropagation();
        chooseLanguage(button.dataset.lang);
      });
    }
  }

  // Whatever should wait for the game's start (the offline copy, offline.js) waits on this.
  let gameStarted;
  const whenStarted = new Promise((resolve) => { gameStarted = resolve; });

  function started() {
    performance.mark('vexa-started');
    gameStarted();
    if (!handedOver) {
      const context = VexaView.context();
      context.fillStyle = '#000';
      context.fillRect(0, 0, canvas.width, canvas.height);
    }
    listen();
    ready = true;
    cover('start');
    whenIdle(prepareSound);
  }

  // The game's files arrived damaged (their digest is not the build's): one sentence, and a
  // button that fetches them again past every cache.
  function damaged() {
    sayWord('page-files-damaged', null, true);
    const again = document.createElement('button');
    again.type = 'button';
    again.id = 'reload';
    again.dataset.word = 'page-reload-files';
    again.textContent = window.vexaWord('page-reload-files');
    again.addEventListener('click', (e) => {
      e.stopPropagation();
      const drop = window.caches ? caches.keys().then((names) => Promise.all(names.map((n) => caches.delete(n))))
        : Promise.resolve();
      drop.catch(() => {}).then(() => location.reload());
    });
    element('cover-error').after(again);
  }

  const HEARD = {
    damaged,
    say: (m) => (m.key ? sayWord(m.key, m.values, m.error) : say(m.text, m.error)),
    fail: (m) => fail(m.detail),
    started,
    cues: takeCues,
    part: putPart,
    firstFrame: painted,
    play: (m) => play(m.path, m.loop),
    stopSound,
    spoken: speak,
    stored: keepStorage,
    report: downloadReport,
  };

  // The game's canvas and the player's language go to the worker; then the messages it sent
  // before this script ran (index.html kept them), and those to come.
  function start() {
    element('report').addEventListener('click', askReport);
    listenToLanguageSwitch();
    if (!game) return;
    // Handed over only where the worker can draw on it (2D on an OffscreenCanvas came later than
    // the canvas's handing over in some browsers); elsewhere the page puts the game's frames itself.
    // Asked of the interface, not of a trial context: a first 2D context costs the page's busiest
    // moment up to tens of milliseconds.
    let offscreen = null;
    try {
      if (canvas.transferControlToOffscreen && typeof OffscreenCanvasRenderingContext2D === 'function')
        offscreen = canvas.transferControlToOffscreen();
    } catch (e) {
      offscreen = null;
    }
    handedOver = offscreen !== null;
    tell({ kind: 'init', canvas: offscreen, language: language() }, offscreen ? [offscreen] : []);
    const heard = (m) => HEARD[m.kind](m);
    game.onmessage = (e) => heard(e.data);
    for (const m of window.vexaEarly.splice(0)) heard(m);
  }

  start();
  return {
    say, sayWord, fail, language, whenStarted,
    firstFrameTime: () => firstFrame,
    cues: () => sounds.size,
  };
})();

window.addEventListener('error', (e) => VexaPage.fail(e.message));
window.addEventListener('unhandledrejection', (e) => VexaPage.fail(String(e.reason)));
window.addEventListener('DOMContentLoaded', VexaView.listen);
if (document.readyState !== 'loading') VexaView.listen();

// For the page's own tests (the game's own are in its worker, game.js).
window.vexaTest = {
  firstFrame: () => VexaPage.firstFrameTime(),
  cues: () => VexaPage.cues(),
};
