// The game's short form of big numbers (bench_core's ShortFormSharedValues) against break_infinity.js's
// toExponential(2) on the same 10,000 log-uniform values, 1 to 1e308.
//   node compare.js [path/to/bench_core]      (default: build/release/bench/bench_core)
// Pin it to one core for steady figures: taskset -c N node compare.js
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const Decimal = require('break_infinity.js');

// splitmix64 from seed 1; u = top 53 bits / 2^53; value 10^(308 u). bench_core makes the same values
// when it is not given the file.
function sharedValues(count) {
    const mask = (1n << 64n) - 1n;
    let x = 1n;
    const out = [];
    for (let n = 0; n < count; ++n) {
        x = (x + 0x9e3779b97f4a7c15n) & mask;
        let z = x;
        z = ((z ^ (z >> 30n)) * 0xbf58476d1ce4e5b9n) & mask;
        z = ((z ^ (z >> 27n)) * 0x94d049bb133111ebn) & mask;
        z ^= z >> 31n;
        out.push(Math.pow(10, 308 * Number(z >> 11n) * 2 ** -53));
    }
    return out;
}

// Rounds on each side; each side's figure is the median round, so one disturbed round (the machine is
// shared) moves neither side.
const kRounds = 7;

function median(xs) {
    const s = [...xs].sort((a, b) => a - b);
    return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
}

function timeJs(decimals) {
    let sink = 0;
    const pass = () => {
        for (const d of decimals) sink += d.toExponential(2).length;
    };
    for (let i = 0; i < 20; ++i) pass();  // warm up the compiler
    const rounds = [];
    for (let round = 0; round < kRounds; ++round) {
        const passes = 30;
        const t0 = process.hrtime.bigint();
        for (let i = 0; i < passes; ++i) pass();
        rounds.push(Number(process.hrtime.bigint() - t0) / (passes * decimals.length));
    }
    if (sink === 0) throw new Error('nothing formatted');
    return median(rounds);
}

function main() {
    const root = path.resolve(__dirname, '..', '..');
    const bench = process.argv[2] || path.join(root, 'build', 'release', 'bench', 'bench_core');
    if (!fs.existsSync(bench)) {
        console.error(`compare: no benchmark program at ${bench} (build the release preset)`);
        process.exit(2);
    }
    const values = sharedValues(10000);
    const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'shortform-')), 'values.txt');
    // 17 significant digits read back as the same double.
    fs.writeFileSync(file, values.map((v) => v.toPrecision(17)).join('\n') + '\n');

    const js = timeJs(values.map((v) => new Decimal(v)));
    const out = execFileSync(bench, ['--benchmark_filter=^ShortFormSharedValues$', '--benchmark_format=json',
        `--benchmark_repetitions=${kRounds}`, '--benchmark_min_warmup_time=0.2'],  // warmed up like the JS side
        { env: { ...process.env, RUNEHOLD_SHORTFORM_VALUES: file }, encoding: 'utf8' });
    fs.rmSync(path.dirname(file), { recursive: true, force: true });
    // Wall time on both sides, the median round.
    const runs = JSON.parse(out).benchmarks.filter((b) => b.run_type === 'iteration');
    if (runs.length === 0) throw new Error('bench_core gave no runs');
    // The same values on both sides: bench_core read as many as were written.
    if (runs.some((b) => b.values !== values.length)) throw new Error('bench_core did not read the values file');
    const perValue = (b) => (b.real_time * { ns: 1, us: 1e3, ms: 1e6, s: 1e9 }[b.time_unit]) / values.length;
    const cpp = median(runs.map(perValue));

    console.log(`values: 10000, log-uniform 1 .. 1e308`);
    console.log(`break_infinity.js toExponential(2): ${js.toFixed(1)} ns a value (median of ${kRounds} rounds of wall time, node ${process.version})`);
    console.log(`BigInt::ToString (bench_core):     ${cpp.toFixed(1)} ns a value (median of ${runs.length} rounds)`);
    console.log(`ratio: ${(js / cpp).toFixed(2)}x`);
}

main();
