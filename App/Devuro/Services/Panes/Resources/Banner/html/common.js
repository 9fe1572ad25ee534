// The query keys the application gives the pages, in both of its forms
// ("?a=1&b=2" and "?&a=1?&b=2").
function bannerQuery() {
  var out = {};
  var text = window.location.search.replace(/^\?/, "");
  text.split(/\?&|&|\?/).forEach(function (pair) {
    if (!pair) return;
    var at = pair.indexOf("=");
    var key = decodeURIComponent(at < 0 ? pair : pair.slice(0, at));
    if (!(key in out)) out[key] = at < 0 ? "" : decodeURIComponent(pair.slice(at + 1).replace(/\+/g, " "));
  });
  return out;
}

// A page command (see COMMANDS.md): the pane runs it and loads nothing.
function bannerCommand(name, args) {
  var query = [];
  for (var key in args || {}) query.push(encodeURIComponent(key) + "=" + encodeURIComponent(args[key]));
  window.location.href = "inkmoor://" + name + (query.length ? "?" + query.join("&") : "");
}

// Only web addresses and pages of this folder are followed.
function isFollowable(address) {
  return /^https?:\/\//i.test(address) || /^[A-Za-z0-9_\-]+\.html(\?.*)?$/.test(address);
}
