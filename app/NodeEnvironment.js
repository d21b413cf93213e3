// Run by node, the game sees node's own environment (HOME, XDG_DATA_HOME, ...) instead of the
// made-up one a page gets, so its files go where the desktop game's go.
Module['preRun'] = [function() {
  for (var name of ['USER', 'LOGNAME', 'PATH', 'PWD', 'HOME', 'LANG', '_']) ENV[name] = undefined;
  Object.assign(ENV, process.env);
}];
