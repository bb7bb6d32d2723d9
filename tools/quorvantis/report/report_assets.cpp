#include "tools/quorvantis/report/report_assets.h"

namespace qvtool {

const char REPORT_STYLE[] = R"css(
:root { --ink: #1f2328; --muted: #59636e; --line: #d0d7de; --soft: #f6f8fa;
  --ok: #dafbe1; --ok-ink: #116329; --bad: #ffebe9; --bad-ink: #a40e26; --warn: #fff8c5; --warn-ink: #7d4e00;
  --pick: #ddf4ff; }
* { box-sizing: border-box; }
body { margin: 0; font: 14px/1.45 system-ui, -apple-system, "Segoe UI", sans-serif; color: var(--ink);
  background: var(--soft); }
header { background: #24292f; color: #fff; padding: 14px 24px 10px; }
header h1 { margin: 0 0 6px; font-size: 19px; font-weight: 600; }
header code { background: rgba(255,255,255,.12); padding: 1px 6px; border-radius: 4px; }
.summary { display: flex; flex-wrap: wrap; gap: 8px; margin: 8px 0 4px; padding: 0; list-style: none; }
.summary li { background: rgba(255,255,255,.1); border-radius: 12px; padding: 2px 10px; }
.summary li.bad { background: #a40e26; }
.summary li.warn { background: #9a6700; }
nav a { color: #9ecbff; margin-right: 16px; }
section { background: #fff; margin: 16px 24px; padding: 10px 16px 14px; border: 1px solid var(--line);
  border-radius: 6px; }
h2 { font-size: 16px; margin: 4px 0 10px; }
p.note { color: var(--muted); margin: 4px 0 10px; }
table { border-collapse: separate; border-spacing: 0; }
th, td { padding: 3px 8px; border-bottom: 1px solid #eaeef2; text-align: left; white-space: nowrap;
  vertical-align: top; }
th { background: var(--soft); font-weight: 600; }
td.message { white-space: normal; max-width: 70em; }
code, td.mono, th.file { font-family: ui-monospace, "SFMono-Regular", Menlo, Consolas, monospace; font-size: 12.5px; }
.sev-error { color: var(--bad-ink); font-weight: 600; }
.sev-warning { color: var(--warn-ink); font-weight: 600; }
tr.decides-none td { background: var(--warn); }
.badge { display: inline-block; border-radius: 10px; padding: 0 8px; font-size: 12px; background: var(--warn);
  color: var(--warn-ink); border: 1px solid #d4a72c; }
:target, tr:target td { outline: 2px solid #0969da; outline-offset: -2px; background: var(--pick) !important; }
.controls { display: flex; flex-wrap: wrap; align-items: center; gap: 12px; margin: 0 0 8px; }
.controls input[type=search] { padding: 4px 8px; border: 1px solid var(--line); border-radius: 6px; width: 18em; }
.controls select { padding: 3px 6px; border: 1px solid var(--line); border-radius: 6px; }
.legend span { margin-right: 10px; }
.scroll { max-height: 78vh; overflow: auto; border: 1px solid var(--line); border-radius: 6px; }
#matrix thead th { position: sticky; top: 0; z-index: 2; vertical-align: bottom; border-bottom: 1px solid var(--line); }
#matrix th.file { writing-mode: vertical-rl; writing-mode: sideways-lr; max-height: 16em; overflow: hidden;
  text-overflow: ellipsis; padding: 6px 4px; font-weight: 500; }
#matrix .first { position: sticky; left: 0; z-index: 1; background: #fff; border-right: 1px solid var(--line); }
#matrix thead .first { z-index: 3; background: var(--soft); }
#matrix td.y { background: var(--ok); color: var(--ok-ink); }
#matrix td.n { background: var(--bad); color: var(--bad-ink); font-weight: 600; }
#matrix td.y, #matrix td.n { border-left: 1px solid #fff; font-family: ui-monospace, Menlo, Consolas, monospace;
  font-size: 12.5px; }
#matrix tbody tr:hover td { filter: brightness(.96); }
.unknown { color: var(--muted); }
a.pick { font-size: 12px; }
)css";

const char REPORT_SCRIPT[] = R"js(
(function () {
  'use strict';
  var table = document.getElementById('matrix');
  if (!table) { return; }
  var filter = document.getElementById('filter');
  var files = document.getElementById('file-filter');
  var missing = document.getElementById('missing-only');
  var missingFiles = document.getElementById('missing-files-only');
  var byRow = document.getElementById('by-row');
  var shown = document.getElementById('shown');
  var columns = document.getElementById('column-style');
  var fixed = Number(table.getAttribute('data-fixed'));
  var rows = Array.prototype.slice.call(table.tBodies[0].rows);
  var texts = rows.map(function (row) { return row.textContent.toLowerCase(); });
  var heads = Array.prototype.slice.call(table.querySelectorAll('thead th.file'));
  // Per variant, the file columns that hold a path to nothing.
  var gaps = rows.map(function (row) {
    return Array.prototype.map.call(row.querySelectorAll('td.n'), function (td) { return td.cellIndex - fixed; });
  });
  function words(input) { return input.value.toLowerCase().split(/\s+/).filter(Boolean); }
  function apply() {
    var wanted = words(filter);
    var row = byRow ? byRow.value : '';
    var count = 0;
    rows.forEach(function (tr, i) {
      var keep = wanted.every(function (w) { return texts[i].indexOf(w) >= 0; }) &&
        (!missing.checked || tr.getAttribute('data-missing') !== '0') &&
        (row === '' || tr.getAttribute('data-row') === row);
      tr.hidden = !keep;
      if (keep) { count += 1; }
    });
    var names = words(files);
    var gapShown = heads.map(function () { return false; });
    rows.forEach(function (tr, i) {
      if (!tr.hidden) { gaps[i].forEach(function (k) { gapShown[k] = true; }); }
    });
    var hidden = [];
    heads.forEach(function (th, k) {
      var name = th.textContent.toLowerCase();
      if ((names.length && !names.some(function (w) { return name.indexOf(w) >= 0; })) ||
          (missingFiles.checked && !gapShown[k])) {
        hidden.push('#matrix tr > :nth-child(' + (fixed + k + 1) + ')');
      }
    });
    columns.textContent = hidden.length ? hidden.join(',\n') + ' { display: none; }' : '';
    shown.textContent = count + ' of ' + rows.length + ' variants, ' + (heads.length - hidden.length) + ' of ' +
      heads.length + ' files shown';
  }
  [filter, files].forEach(function (input) { input.addEventListener('input', apply); });
  [missing, missingFiles].forEach(function (box) { box.addEventListener('change', apply); });
  if (byRow) { byRow.addEventListener('change', apply); }
  Array.prototype.forEach.call(document.querySelectorAll('a.pick'), function (link) {
    link.addEventListener('click', function () {
      byRow.value = link.getAttribute('data-row');
      apply();
    });
  });
  apply();
}());
)js";

} // namespace qvtool
