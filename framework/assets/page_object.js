// The page side of the bridge. It is injected at document start into top-level documents;
// the invocation key of this document stays inside this closure.
(function () {
  'use strict';
  if (Object.prototype.hasOwnProperty.call(window, '__SHELL__')) return;
  var KEY = '@KAVRO_INVOKE_KEY@';
  // The origin of the document this object was made for. A document that replaces this
  // one without a navigation (a javascript: address) gets an object of its own that
  // states the origin it inherited, so the UI process can tell it from the next document.
  var ORIGIN = String(window.location.origin);
  var handlers = window.webkit && window.webkit.messageHandlers;
  var channel = handlers && handlers['@KAVRO_HANDLER_NAME@'];
  if (!channel || typeof channel.postMessage !== 'function') return;
  // Taken now, before any page script can replace them.
  var post = channel.postMessage.bind(channel);
  var PromiseCtor = Promise;
  var parse = JSON.parse;
  var stringify = JSON.stringify;
  var isView = ArrayBuffer.isView;
  var ArrayBufferCtor = ArrayBuffer;
  // Calls with small JSON arguments cross as one string, which the UI process reads in one
  // step; others (bytes, large texts) cross as an object read value by value.
  var HEAD = KEY + '\n' + ORIGIN + '\n';
  var MAX_TEXT = 65536;
  var reject = Promise.reject.bind(Promise);
  var listeners = new Map();
  var nextListenerId = 1;

  function unwrap(reply) {
    if (reply && reply.ok === true) return reply.value;
    throw (reply && typeof reply.error === 'string') ? reply.error : 'invalid reply';
  }

  // A reply too large for one message comes as a channel number; its text is read in pieces.
  function drain(id, text) {
    return invoke('channel.fetch', { id: id }).then(function (piece) {
      text += piece.data;
      return piece.more ? drain(id, text) : unwrap(parse(text));
    });
  }

  function settle(text) {
    var reply = parse(text);
    if (reply && typeof reply.channel === 'number') return drain(reply.channel, '');
    return unwrap(reply);
  }

  function message(name, body) {
    if (!isView(body) && !(body instanceof ArrayBufferCtor)) {
      var text;
      try { text = stringify([name, body]); } catch (e) { text = undefined; }
      if (typeof text === 'string' && text.length <= MAX_TEXT) return HEAD + text;
    }
    return { cmd: name, args: body, key: KEY, origin: ORIGIN };
  }

  function invoke(command, args) {
    var pending;
    try {
      pending = post(message(String(command), args === undefined ? {} : args));
    } catch (e) {
      return reject(String(e && e.message ? e.message : e));
    }
    return PromiseCtor.resolve(pending).then(settle);
  }

  function listen(event, handler) {
    if (typeof handler !== 'function') return reject('listen: the handler must be a function');
    var name = String(event);
    var id = nextListenerId++;
    return invoke('event.listen', { event: name, handler: id }).then(function () {
      listeners.set(id, { event: name, handler: handler });
      return function unlisten() {
        if (!listeners.delete(id)) return PromiseCtor.resolve();
        return invoke('event.unlisten', { event: name, id: id }).then(function () {}, function () {});
      };
    });
  }

  // Called by the UI process; the key keeps other scripts of the page from faking events.
  function dispatch(key, event, payload) {
    if (key !== KEY) return;
    listeners.forEach(function (entry) {
      if (entry.event !== event) return;
      try {
        entry.handler(payload);
      } catch (e) {
        setTimeout(function () { throw e; }, 0);
      }
    });
  }

  var shell = {};
  Object.defineProperty(shell, 'invoke', { value: invoke, enumerable: true });
  Object.defineProperty(shell, 'listen', { value: listen, enumerable: true });
  Object.defineProperty(shell, '__dispatch', { value: dispatch, enumerable: false });
  Object.freeze(shell);
  Object.defineProperty(window, '__SHELL__', {
    value: shell, writable: false, enumerable: false, configurable: false
  });
})();
