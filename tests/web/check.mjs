// The browser tests' small runner: each check is named, timed and counted, a failure is one
// line and the run goes on to the next check.
let failed = 0;

export async function check(name, fn) {
  const t0 = Date.now();
  try {
    await fn();
    console.log(`ok   ${name} (${((Date.now() - t0) / 1000).toFixed(1)} s)`);
  } catch (e) {
    failed++;
    console.log(`FAIL ${name}: ${e.message}`);
  }
}

export function expect(cond, what) {
  if (!cond) throw new Error(what);
}

export function failures() {
  return failed;
}
