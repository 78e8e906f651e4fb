// Runs at the start of every top-level document of a window, right behind the prefix that
// sets window.__KV_PANEL_URL. Nothing here may throw into the page, add another listener
// or set another global.

// Speech: the page's "kavro.tts.*" window messages, served by the shell's speech program.
(function () {
  'use strict';
  try {
    if (window.__KAVRO_DESKTOP_BRIDGE_INSTALLED__) return;
    window.__KAVRO_DESKTOP_BRIDGE_INSTALLED__ = true;
    window.__KAVRO_DESKTOP__ = true;
  } catch (e) {
    return;
  }

  var MAX_TEXT = 400;
  var DEFAULT_LANG = 'fa-IR';
  var DEFAULT_RATE = 1.0;
  var MAKER_DOMAIN = '@KAVRO_MAKER_DOMAIN@';
  var LOCAL_HOSTS = ['localhost', '127.0.0.1'];
  var FAMILY = 'kavro.tts.';

  var ownOrigin = '';
  try {
    ownOrigin = String(window.origin !== undefined ? window.origin : location.origin);
  } catch (e) {}

  var nativeTtsProbed = false;
  var nativeTtsAvailable = false;

  function isTrustedOrigin(origin) {
    if (origin === ownOrigin) return true;
    try {
      var host = new URL(origin).hostname;
      if (host === MAKER_DOMAIN || host.endsWith('.' + MAKER_DOMAIN)) return true;
      return LOCAL_HOSTS.indexOf(host) >= 0;
    } catch (e) {
      return false;
    }
  }

  function invoke(command, args) {
    try {
      var shell = window.__SHELL__;
      if (shell && typeof shell.invoke === 'function') return shell.invoke(command, args);
    } catch (e) {}
    return null;
  }

  function isPromise(value) {
    return !!value && typeof value.then === 'function';
  }

  function ignoreReply(value) {
    try {
      if (isPromise(value)) value.then(null, function () {});
    } catch (e) {}
  }

  // The first answer stays for the document's life; until it comes, the answer is false.
  function probeNativeTts() {
    if (nativeTtsProbed) return Promise.resolve(nativeTtsAvailable);
    nativeTtsProbed = true;
    var pending = invoke('tts_available', {});
    if (!isPromise(pending)) {
      nativeTtsAvailable = false;
      return Promise.resolve(false);
    }
    return new Promise(function (resolve) {
      try {
        pending.then(function (reply) {
          nativeTtsAvailable = !!reply;
          resolve(nativeTtsAvailable);
        }, function () {
          nativeTtsAvailable = false;
          resolve(false);
        });
      } catch (e) {
        nativeTtsAvailable = false;
        resolve(false);
      }
    });
  }

  function speak(data) {
    var text = typeof data.text === 'string' ? data.text.slice(0, MAX_TEXT).trim() : '';
    if (!text) return;
    var lang = typeof data.lang === 'string' ? data.lang : DEFAULT_LANG;
    var rate = (typeof data.rate === 'number' && data.rate > 0 && data.rate <= 2) ? data.rate : DEFAULT_RATE;
    probeNativeTts().then(function (available) {
      if (available) ignoreReply(invoke('tts_speak', { text: text, lang: lang, rate: rate }));
    });
  }

  function pong(source, origin) {
    probeNativeTts().then(function (available) {
      if (!available) return;
      try {
        (source || window).postMessage({ type: 'kavro.tts.pong' }, origin === 'null' ? '*' : origin);
      } catch (e) {}
    });
  }

  function onMessage(event) {
    try {
      var data = event.data;
      if (!data || typeof data.type !== 'string' || data.type.indexOf(FAMILY) !== 0) return;
      if (!isTrustedOrigin(event.origin)) return;
      switch (data.type) {
        case 'kavro.tts.speak':
          speak(data);
          break;
        case 'kavro.tts.stop':
          if (nativeTtsAvailable) ignoreReply(invoke('tts_stop', {}));
          break;
        case 'kavro.tts.ping':
          pong(event.source, event.origin);
          break;
      }
    } catch (e) {}
  }

  try {
    window.addEventListener('message', onMessage);
  } catch (e) {}
})();

// Launcher scope guard: a window that lands on the launcher of its panel's host, or on a
// page reached from there, goes back to its start address; a loop breaker stops a start
// address that itself leads to the launcher from bouncing for ever.
(function () {
  'use strict';
  var KEEP_PARAMS = ['auth', 'next', 'redirect', 'share', 'kavro_sso', 'signin', 'login', 'ticket'];
  var LAUNCHER_PATHS = ['/', '/index.html', '/index.htm', '/home'];
  var PANEL_PATH = /^\/app\/[^\/]+/;
  var EXEMPT_PANEL = '/app/browser';
  var BOUNCE_KEY = 'kavro.scope.bounce';
  var BOUNCE_WINDOW_MS = 15000;
  var BOUNCE_LIMIT = 3;
  var FALLBACK_KEY = 'kvb';
  var FALLBACK_LIMIT = 2;

  function parse(text) {
    try {
      return new URL(text);
    } catch (e) {
      return null;
    }
  }

  // Opaque origins serialise alike but are never the same origin.
  function sameOrigin(a, b) {
    return a.origin !== 'null' && a.origin === b.origin;
  }

  function isLauncherEntry(path) {
    return LAUNCHER_PATHS.indexOf(path) >= 0;
  }

  // The address to go back to, or the empty text. Reads no storage, navigates nowhere.
  function scopeTarget(start, here, referrer) {
    try {
      var startUrl = parse(start);
      var hereUrl = parse(here);
      if (!startUrl || !hereUrl || !sameOrigin(startUrl, hereUrl)) return '';
      var panel = PANEL_PATH.exec(startUrl.pathname);
      if (!panel) return '';
      var ownPanel = panel[0];
      if (ownPanel === EXEMPT_PANEL) return '';
      var path = hereUrl.pathname;
      if (path === ownPanel || path.indexOf(ownPanel + '/') === 0) return '';
      for (var i = 0; i < KEEP_PARAMS.length; i++) {
        if (hereUrl.searchParams.has(KEEP_PARAMS[i])) return '';
      }
      if (isLauncherEntry(path)) return startUrl.href;
      if (referrer) {
        var from = parse(referrer);
        if (from && sameOrigin(from, startUrl) && isLauncherEntry(from.pathname)) return startUrl.href;
      }
      return '';
    } catch (e) {
      return '';
    }
  }

  // Without session storage the count travels in the address instead.
  function bounceByAddress(here, target) {
    try {
      var seen = 0;
      var carried = /[?&]kvb=([0-9]+)/.exec(here);
      if (carried) seen = Number(carried[1]) | 0;
      if (seen >= FALLBACK_LIMIT) return;
      var next = new URL(target);
      next.searchParams.set(FALLBACK_KEY, String(seen + 1));
      location.replace(next.href);
    } catch (e) {}
  }

  try {
    if (window.__KV_SCOPE_GUARD__) return;
    window.__KV_SCOPE_GUARD__ = true;
    window.__kvScopeTarget = scopeTarget;
  } catch (e) {
    return;
  }

  try {
    if (window.top !== window) return;
    var start = window.__KV_PANEL_URL;
    if (typeof start !== 'string' || !start) return;
    var here = location.href;
    var referrer = '';
    try {
      referrer = document.referrer ? String(document.referrer) : '';
    } catch (e) {
      referrer = '';
    }
    var target = scopeTarget(start, here, referrer);
    if (!target) return;

    try {
      var now = Date.now();
      var n = 0;
      var stored = window.sessionStorage.getItem(BOUNCE_KEY);
      if (stored) {
        var record = JSON.parse(stored);
        if (record && typeof record === 'object' && typeof record.t === 'number' &&
            now - record.t < BOUNCE_WINDOW_MS && typeof record.n === 'number') {
          n = record.n | 0;
        }
      }
      if (n >= BOUNCE_LIMIT) return;
      window.sessionStorage.setItem(BOUNCE_KEY, JSON.stringify({ n: n + 1, t: now }));
    } catch (e) {
      bounceByAddress(here, target);
      return;
    }
    location.replace(target);
  } catch (e) {}
})();
