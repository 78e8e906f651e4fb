// Prints, for every line of a corpus file, what the built-in URL class makes of it:
// one JSON object per line, in corpus order. A line is "input" or "input<TAB>base";
// "\u{hex}" stands for that code point, so controls and tabs can be written down.
'use strict';
const fs = require('fs');

const decode = (text) =>
  text.replace(/\\u\{([0-9a-fA-F]{1,6})\}/g, (_, hex) => String.fromCodePoint(parseInt(hex, 16)));

const lines = fs.readFileSync(process.argv[2], 'utf8').split('\n');
const out = [];
for (const line of lines) {
  if (line === '') continue;
  const tab = line.indexOf('\t');
  const input = decode(tab < 0 ? line : line.slice(0, tab));
  const base = tab < 0 ? undefined : decode(line.slice(tab + 1));
  let answer;
  try {
    const url = base === undefined ? new URL(input) : new URL(input, base);
    answer = {
      href: url.href, origin: url.origin, protocol: url.protocol, username: url.username, password: url.password,
      hostname: url.hostname, port: url.port, pathname: url.pathname, search: url.search,
      hash: url.hash,
    };
  } catch (e) {
    answer = { failure: true };
  }
  out.push(JSON.stringify(answer));
}
process.stdout.write(out.join('\n') + '\n');
