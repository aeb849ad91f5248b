// Where the game sits on the page: the size of the canvas for the room there is, full screen,
// and the way back from a pointer on the page to a game pixel.
var VexaView = (function () {
  const GAME_W = 600, GAME_H = 450;

  // Whole steps when the room holds the frame at least once (every game pixel the same number
  // of screen pixels), unless that leaves more than a quarter of the height unused: then the
  // largest fraction that fits, still with sharp pixel edges. Below one, the whole frame shrunk
  // smoothly to fit. `whole`: the player asked for whole steps only.
  function scaleFor(roomW, roomH, whole) {
    const fit = Math.min(roomW / GAME_W, roomH / GAME_H);
    if (fit < 1) return fit;
    const steps = Math.floor(fit);
    return whole || roomH - GAME_H * steps <= roomH / 4 ? steps : fit;
  }

  // The player's choice of whole steps only, kept in the browser.
  const WHOLE_KEY = 'vexa-whole-pixels';
  function wholeOnly() {
    try { return localStorage.getItem(WHOLE_KEY) === '1'; } catch (e) { return false; }
  }

  // A screen taller than wide (a phone held upright): the game across the top, its lines below.
  function upright(roomW, roomH) { return roomH > roomW; }

  function fit() {
    const stage = document.getElementById('stage');
    const canvas = document.getElementById('screen');
    const roomW = stage.clientWidth, roomH = stage.clientHeight;
    const tall = upright(roomW, roomH);
    stage.classList.toggle('upright', tall);
    const scale = tall ? roomW / GAME_W : scaleFor(roomW, roomH, wholeOnly());
    canvas.style.width = GAME_W * scale + 'px';
    canvas.style.height = GAME_H * scale + 'px';
    canvas.style.imageRendering = scale >= 1 ? 'pixelated' : 'auto';
    document.getElementById('whole').setAttribute('aria-pressed', String(wholeOnly()));
    const button = document.getElementById('fullscreen');
    button.textContent = window.vexaWord(fullscreen() ? 'page-leave-full-screen' : 'page-full-screen');
  }

  function toggleWhole() {
    try { localStorage.setItem(WHOLE_KEY, wholeOnly() ? '0' : '1'); } catch (e) { /* not kept */ }
    fit();
  }

  // A point on the page to the game pixel under it, through the canvas as it is drawn now.
  function toGame(canvas, clientX, clientY) {
    const box = canvas.getBoundingClientRect();
    return {
      x: Math.floor((clientX - box.left) * GAME_W / box.width),
      y: Math.floor((clientY - box.top) * GAME_H / box.height),
    };
  }

  function fullscreen() { return document.fullscreenElement || document.webkitFullscreenElement || null; }

  // The stage, not the whole page, goes full screen: the game alone, scaled as any room.
  function toggleFullscreen() {
    const stage = document.getElementById('stage');
    if (fullscreen()) {
      (document.exitFullscreen || document.webkitExitFullscreen).call(document);
      return;
    }
    const enter = stage.requestFullscreen || stage.webkitRequestFullscreen;
    if (!enter) return;
    const asked = enter.call(stage);
    if (asked && asked.catch) asked.catch(() => {});  // refused (an iframe, a phone): the page stays
  }

  function listen() {
    window.addEventListener('resize', fit);
    document.getElementById('whole').addEventListener('click', toggleWhole);
    document.addEventListener('fullscreenchange', fit);
    const button = document.getElementById('fullscreen');
    if (!(document.fullscreenEnabled || document.webkitFullscreenEnabled)) {
      button.hidden = true;
    } else {
      button.addEventListener('click', toggleFullscreen);
    }
    // The desktop edition's key for it, on the page too.
    window.addEventListener('keydown', (e) => {
      if (e.key !== 'F11' || e.repeat || button.hidden) return;
      e.preventDefault();
      toggleFullscreen();
    });
    fit();
  }

  // The canvas's one 2D context; whoever asks first fixes its kind. Desynchronized: its frames
  // reach the screen without the page's own frame and commit, which took most of the main
  // thread while a game idles (a changed canvas twenty times a second).
  function context() {
    return document.getElementById('screen').getContext('2d', { alpha: false, desynchronized: true });
  }

  return { GAME_W, GAME_H, scaleFor, upright, fit, toGame, listen, context };
})();
