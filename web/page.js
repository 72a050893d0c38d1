// The page around the game: what it passes to the game, the loading bar, sound unlocked on the
// first touch and quiet in a hidden tab, full screen, and the worker that lets it play offline.
'use strict';

(() => {
  const $ = (id) => document.getElementById(id);
  const canvas = $('canvas');
  const query = new URLSearchParams(location.search);

  // What the tests read: the lines the game printed and how it ended.
  const log = [];
  window.crumpleLog = log;
  const record = (line) => {
    log.push(line);
    if (log.length > 5000) log.splice(0, log.length - 5000);
  };
  let playing = true;
  const exited = (code) => {
    if (window.crumpleExit !== undefined) return;
    window.crumpleExit = code;
    document.documentElement.dataset.exit = String(code);
    document.title = `Crumple (exit ${code})`;
    // A player who quit sees why the picture stopped; a playthrough leaves its last frame.
    if (playing && code === 0) showCover('Crumple has ended', 'Reload the page to play again.');
  };

  const showCover = (title, text) => {
    $('problem-title').textContent = title;
    $('problem-text').textContent = text;
    $('problem').hidden = false;
    $('loading').hidden = true;
    $('fullscreen').hidden = true;
    document.documentElement.dataset.problem = title;
  };

  // A touch screen shows the on-screen controls from the first frame; ?touch=0 or 1 overrides.
  const touchDevice = query.has('touch')
    ? query.get('touch') === '1'
    : matchMedia('(pointer: coarse)').matches || navigator.maxTouchPoints > 0;

  // The command line: `play`, and for a tester ?script=NAME (one of the preloaded scripts),
  // ?seed=N, ?scene=NAME, ?frameTime=SECONDS and ?ads=OVERRIDE (repeatable). Anything else in the address, or a
  // value that does not look like one, is never passed on.
  const args = ['play'];
  const script = query.get('script');
  if (script !== null) {
    if (!/^[A-Za-z0-9_-]+(\.script)?$/.test(script)) {
      showCover('No such playthrough', `"${script}" is not the name of a playthrough script.`);
      return;
    }
    args.push('--script', `/scripts/${script.endsWith('.script') ? script : script + '.script'}`);
    playing = false;
  }
  const seed = query.get('seed');
  if (seed !== null && /^[0-9]{1,19}$/.test(seed)) args.push('--seed', seed);
  const frameTime = query.get('frameTime');
  if (frameTime !== null && /^0\.[0-9]{1,6}$/.test(frameTime)) args.push('--frame-time', frameTime);
  const scene = query.get('scene');
  if (scene !== null && /^[A-Za-z0-9_]+$/.test(scene)) args.push('--scene', scene);
  for (const ads of query.getAll('ads'))
    if (/^[A-Za-z0-9_.=,:-]+$/.test(ads)) args.push('--ads', ads);
  if (touchDevice) args.push('--touch-controls');

  // Browsers keep sound off until the player touches the page: every audio context the game
  // makes is kept, to be resumed on the first tap or key, and quieted while the tab is hidden.
  const contexts = [];
  let unlocked = false;
  for (const name of ['AudioContext', 'webkitAudioContext']) {
    const Native = window[name];
    if (!Native) continue;
    window[name] = class extends Native {
      constructor(...options) {
        super(...options);
        contexts.push(this);
      }
    };
  }
  const unlock = () => {
    unlocked = true;
    if (document.visibilityState !== 'hidden')
      for (const context of contexts) if (context.state === 'suspended') context.resume();
  };
  for (const type of ['pointerdown', 'touchend', 'keydown'])
    addEventListener(type, unlock, { capture: true, passive: true });

  // Long presses, right clicks and drags are the game's, not the browser's.
  for (const type of ['contextmenu', 'selectstart', 'dragstart', 'gesturestart'])
    document.addEventListener(type, (event) => event.preventDefault());
  // Two fingers steering and pressing at once must never zoom (Safari ignores user-scalable).
  document.addEventListener('touchmove', (event) => {
    if (event.touches.length > 1) event.preventDefault();
  }, { passive: false });

  // A hidden tab gets no animation frames, so the game stands still; its sound would play on
  // without this. Both come back with the tab (the game steps at most a tenth of a second).
  const hiddenChanged = () => {
    if (document.visibilityState === 'hidden') {
      for (const context of contexts) if (context.state === 'running') context.suspend();
    } else if (unlocked) {
      for (const context of contexts) if (context.state === 'suspended') context.resume();
    }
  };
  document.addEventListener('visibilitychange', hiddenChanged);

  // Full screen where the browser offers it (iPhones do not; added to the home screen the game
  // is full screen anyway).
  const button = $('fullscreen');
  const root = document.documentElement;
  const canFullscreen = !!(root.requestFullscreen || root.webkitRequestFullscreen);
  const isFullscreen = () => !!(document.fullscreenElement || document.webkitFullscreenElement);
  const showButton = () => { button.hidden = !canFullscreen || isFullscreen(); };
  button.addEventListener('click', () => {
    const request = root.requestFullscreen || root.webkitRequestFullscreen;
    const asked = request.call(root, { navigationUI: 'hide' });
    // Once full screen, a phone may lock itself sideways as the game wants.
    Promise.resolve(asked).then(() => screen.orientation?.lock?.('landscape')).catch(() => {});
    canvas.focus();
  });
  document.addEventListener('fullscreenchange', showButton);
  document.addEventListener('webkitfullscreenchange', showButton);

  // The loading bar: Emscripten reports the data package's bytes as "... (loaded/total)".
  const bar = $('bar');
  const megabytes = (bytes) => (bytes / 1048576).toFixed(1);
  const setStatus = (text) => {
    if (!text) return;
    const bytes = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text);
    if (bytes) {
      const loaded = Number(bytes[1]), total = Number(bytes[2]);
      const percent = total > 0 ? Math.min(100, (100 * loaded) / total) : 0;
      bar.firstElementChild.style.width = `${percent}%`;
      bar.setAttribute('aria-valuenow', String(Math.round(percent)));
      $('status').textContent = `Loading ${megabytes(loaded)} of ${megabytes(total)} MB`;
    } else if (/^Running/.test(text)) {
      $('status').textContent = 'Starting…';
    }
  };

  const started = () => {
    // From here the game's own logo screen shows.
    $('loading').hidden = true;
    document.body.classList.add('running');
    root.dataset.started = 'true';
    showButton();
    canvas.focus();
  };

  // WebGL 2 is what the game draws with; without it, say so instead of a black page.
  const probe = document.createElement('canvas').getContext('webgl2');
  if (!probe) {
    showCover('Crumple needs WebGL 2',
            'This browser or device does not offer WebGL 2. Try a recent Chrome, Firefox, Edge ' +
            'or Safari, and check that hardware acceleration is turned on.');
    return;
  }
  probe.getExtension('WEBGL_lose_context')?.loseContext();

  canvas.addEventListener('webglcontextlost', (event) => {
    event.preventDefault();
    showCover('The picture was lost', 'The browser took the graphics away. Reload the page to play on.');
  });

  window.Module = {
    canvas,
    arguments: args,
    print: (text) => { record(text); console.log(text); },
    printErr: (text) => { record(text); console.warn(text); },
    setStatus,
    onRuntimeInitialized: started,
    onExit: exited,
    // Called on every exit, even when the main loop keeps the runtime alive.
    quit: (code, toThrow) => { exited(code); throw toThrow; },
    onAbort: (what) => {
      record(`aborted: ${what}`);
      exited(-1);
      showCover('Crumple stopped', 'Something went wrong. Reload the page to play again.');
    },
    preRun: [() => {
      // The game opens its window through SDL, which picks the browser's video driver by name.
      if (typeof ENV !== 'undefined') ENV.SDL_VIDEODRIVER = 'emscripten';
    }],
  };

  // Now the game's script itself, from the template Emscripten filled in.
  for (const source of $('game-script').content.querySelectorAll('script')) {
    const element = document.createElement('script');
    if (source.src) {
      element.src = source.src;
      element.async = true;
    } else {
      element.textContent = source.textContent;
    }
    element.addEventListener('error', () =>
      showCover('Crumple could not load', 'The game could not be downloaded. Check the connection and reload.'));
    document.body.appendChild(element);
  }

  if ('serviceWorker' in navigator && location.protocol !== 'file:')
    addEventListener('load', () => navigator.serviceWorker.register('sw.js').catch((error) =>
      record(`offline play is not available: ${error}`)));
})();
