// A static server for the site on 127.0.0.1 (a secure context, so the service worker runs).
//   node serve.mjs SITE_DIR PORT        PORT 0 picks a free one; prints "serving http://..."
// Also used by the browser tests and the benchmark through start().
// It serves as a plain static host set up as docs/web.md says: a file's brotli or gzip copy
// beside it (name.br, name.gz) when the browser takes that encoding. Every answered request
// is listed in server.requests ({ path, status, bytes, encoding }), so a test can count them.
// prefix: the sub-path the site lies under ('/games/cats/'); nothing is served outside it.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { pathToFileURL } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.webmanifest': 'application/manifest+json; charset=utf-8',
  '.png': 'image/png',
  '.txt': 'text/plain; charset=utf-8',
  '.json': 'application/json',
};

// The stored copy of a file to send for the browser's Accept-Encoding, best first.
async function encoded(file, accept) {
  for (const [enc, ext] of [['br', '.br'], ['gzip', '.gz']]) {
    if (!new RegExp(`\\b${enc}\\b`).test(accept || '')) continue;
    try {
      return { body: await readFile(file + ext), encoding: enc };
    } catch {}
  }
  return { body: await readFile(file), encoding: null };
}

export function start(siteDir, port = 0, { prefix = '/' } = {}) {
  const root = resolve(siteDir);
  const requests = [];
  const server = createServer(async (req, res) => {
    const full = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const path = full.startsWith(prefix) ? '/' + full.slice(prefix.length) : null;
    try {
      if (path === null) throw Object.assign(new Error(), { code: 'ENOENT' });
      // Browsers ask every page without an icon of its own (a plain file) for this one.
      let file = normalize(join(root, path === '/favicon.ico' ? '/favicon.png' : path));
      if (file !== root && !file.startsWith(root + sep)) throw Object.assign(new Error(), { code: 'ENOENT' });
      if ((await stat(file)).isDirectory()) file = join(file, 'index.html');
      const { body, encoding } = await encoded(file, req.headers['accept-encoding']);
      const head = {
        'Content-Type': TYPES[extname(file)] || 'application/octet-stream',
        'Content-Length': body.length,
        // The service worker decides what is fresh; the browser's own cache stays out.
        'Cache-Control': 'no-cache',
        Vary: 'Accept-Encoding',
      };
      if (encoding) head['Content-Encoding'] = encoding;
      res.writeHead(200, head);
      res.end(req.method === 'HEAD' ? undefined : body);
      requests.push({ path: full, status: 200, bytes: req.method === 'HEAD' ? 0 : body.length, encoding });
    } catch (e) {
      const status = e.code === 'ENOENT' || e.code === 'EISDIR' ? 404 : 500;
      res.writeHead(status, { 'Content-Type': 'text/plain' });
      res.end('not found\n');
      requests.push({ path: full, status, bytes: 0, encoding: null });
    }
  });
  server.requests = requests;
  return new Promise((ok, fail) => {
    server.once('error', fail);
    server.listen(port, '127.0.0.1', () => ok({ server, url: `http://127.0.0.1:${server.address().port}${prefix}` }));
  });
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [site, port] = process.argv.slice(2);
  if (!site) {
    console.error('usage: node serve.mjs SITE_DIR [PORT]');
    process.exit(2);
  }
  const { url } = await start(site, Number(port || 0));
  console.log(`serving ${url}`);
}
