// Tests under node: let the program see the process environment (emscripten gives it a fixed one).
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  if (typeof ENV !== 'undefined' && typeof process !== 'undefined') Object.assign(ENV, process.env);
});
