// Loads pages of `rododori ... --format html` in headless Chromium and checks
// them as a person would see them, through the browser itself:
//   - no script error, no console error, nothing fetched but the page;
//   - every chart drew every curve (its colour is on the chart's canvas), and
//     holds every point of the curve's JSON document, in order of its
//     abscissa (dates or Pk), none dropped;
//   - the readout under the mouse at a date (or Pk) of the CSV table shows
//     that row's values, as the CSV writes them;
//   - dragging zooms, a double click gives the whole chart back;
//   - the names of the run are shown as typed.
// A screenshot of each page is kept in the output directory.
//
// Chromium is driven through its DevTools protocol over a pipe
// (--remote-debugging-pipe: JSON messages ended by a NUL byte on file
// descriptors 3 and 4), so nothing but Node and Chromium is needed.
//
// Usage: node check_pages.mjs CASE --rododori EXE --make-odd-run EXE --source DIR --out DIR
// CASE is one of the keys of `cases` below. Chromium is /usr/bin/chromium, or
// RODODORI_CHROMIUM. Exits 1 on the first failed check, or when Chromium is
// missing.
import { spawn, spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { pathToFileURL } from "node:url";

// ------------------------------------------------------------------ arguments

const argv = process.argv.slice(2);
const caseName = argv.shift();
const opts = {};
while (argv.length) {
  const k = argv.shift();
  if (!k.startsWith("--")) fail("unexpected argument " + k);
  opts[k.slice(2)] = argv.shift();
}
for (const k of ["rododori", "make-odd-run", "source", "out"]) if (!opts[k]) fail("missing --" + k);
const chromium = process.env.RODODORI_CHROMIUM || "/usr/bin/chromium";

function fail(message) {
  console.error("FAILED: " + message);
  process.exit(1);
}

let checks = 0;
function check(condition, message) {
  if (!condition) throw new Error(message);
  ++checks;
}

// --------------------------------------------------------------------- cases

const example = path.join(opts.source, "examples", "crue");
const cases = {
  // The example run's hydrographs at three places, Q and Z.
  example_series: {
    runs: [{ dir: example, args: ["series", "crue", "--var", "Q,Z", "--at", "1:6000", "--at", "2:1515", "--at", "3:15000"] }],
    every: 6,
    zoom: true,
    numbers: true,
    cursorAt: 16.5,
    screenshot: "series.png",
  },
  // A window of one date: one point per curve.
  example_series_one_date: {
    runs: [{ dir: example, args: ["series", "crue", "--var", "Q", "--at", "1:6000", "--at", "3:15000", "--from", "10", "--to", "10"] }],
    every: 1,
  },
  // Water lines of reach 3 and their highest values with the date of each.
  example_profile: {
    runs: [{ dir: example, args: ["profile", "crue", "--var", "Z", "--reach", "3", "--time", "24", "--time", "1.5", "--time", "6.25", "--max"] }],
    every: 7,
    // Dates that are stored are the stored records, the others interpolated.
    obtained: ["valeurs de l'enregistrement de 24 h", "valeurs de l'enregistrement de 1.5 h",
               "interpolées entre les enregistrements de 6 h et de 6.5 h"],
    cursorAt: 15000,
    screenshot: "profile.png",
  },
  // Reach 2 of the example has its Pk decreasing along its sections.
  example_profile_decreasing_pk: {
    runs: [{ dir: example, args: ["profile", "crue", "--var", "Z,Q", "--reach", "2", "--time", "12", "--time", "last", "--max", "--min"] }],
    every: 5,
  },
  // A path of two reaches along its distance (sections far enough apart on
  // the chart for the readout to tell them).
  example_profile_path: {
    runs: [{ dir: example, args: ["profile", "crue", "--var", "Z,Q", "--reach", "3", "--reach", "1", "--time", "24", "--max"] }],
    every: 9,
  },
  // With a date for time 0 the time axis and the readout show the CSV's
  // dates, whatever the browser's time zone: a leap day and a month end on
  // the way, under UTC with the date in UTC...
  example_series_t0_utc: {
    tz: "UTC",
    runs: [{ dir: example, args: ["series", "crue", "--var", "Q,Z", "--at", "1:6000", "--at", "3:15000", "--t0", "2024-02-28T12:00:00Z"] }],
    every: 5,
  },
  // ...with an offset, in a zone far from it (summer time there)...
  example_series_t0_offset: {
    tz: "Pacific/Auckland",
    runs: [{ dir: example, args: ["series", "crue", "--var", "Q", "--at", "2:1515", "--t0", "2023-12-31 06:30+01:00"] }],
    every: 4,
  },
  // ...and a date local to the run, before 1970, in a zone off by half an hour.
  example_series_t0_local: {
    tz: "America/St_Johns",
    runs: [{ dir: example, args: ["series", "crue", "--var", "Z", "--at", "1:6000", "--t0", "1969-12-31T23:00", "--from", "0", "--to", "3"] }],
    every: 1,
  },
  // Envelopes with the dates of their extremes, and a summary with its dates.
  example_profile_t0: {
    tz: "Pacific/Auckland",
    runs: [{ dir: example, args: ["profile", "crue", "--var", "Z", "--reach", "3", "--reach", "1", "--time", "24", "--max", "--min", "--t0", "2024-03-31T01:00+11:00"] }],
    every: 9,
    taken: ["2024-04-01T01:00:00+11:00 (24 h)"],
  },
  example_series_summary_t0: {
    tz: "America/St_Johns",
    runs: [{ dir: example, args: ["series", "crue", "--var", "Q,Z", "--at", "1:6000", "--from", "10", "--to", "40", "--summary", "--t0", "2024-01-31T20:00"] }],
    every: 1,
  },
  // A summary of each curve: a table, no chart.
  example_series_summary: {
    runs: [{ dir: example, args: ["series", "crue", "--var", "Q,Z", "--at", "1:6000", "--at", "3:15000", "--from", "10", "--to", "12", "--summary"] }],
    every: 1,
  },
  // Dates back in time, a date stored twice, a value that is not a number,
  // concentrations in their own file at dates of their own.
  odd_series: {
    odd: true,
    runs: [{ args: ["series", "odd", "--var", "Q,C,Z", "--at", "1:400", "--at", "2:100", "--at", "2:60"] }],
    every: 1,
    align: true,
  },
  // Pk decreasing along reach 1, going back and forth along reach 2.
  odd_profile: {
    odd: true,
    runs: [
      { args: ["profile", "odd", "--var", "Z,C", "--reach", "2", "--time", "1", "--time", "last", "--max", "--min"] },
      { args: ["profile", "odd", "--var", "Q", "--reach", "1", "--time", "2", "--max"] },
      // Both as one path: the distance grows where the Pk fall or go back.
      { args: ["profile", "odd", "--var", "Z", "--reach", "1,2", "--time", "1", "--max"] },
    ],
    every: 1,
  },
  // A scenario against the odd run: both curves and their difference, the
  // readout giving both values and the difference.
  compare: {
    odd: true,
    runs: [
      { args: ["compare", "profile", "odd", "scen", "--var", "Z", "--reach", "1", "--time", "1", "--max"] },
      { args: ["compare", "profile", "odd", "scen", "--var", "Z", "--reach", "1,2", "--time", "1"] },
      { args: ["compare", "series", "odd", "scen", "--var", "Z,Q", "--at", "1:300", "--at", "2:100"] },
      { args: ["compare", "series", "odd", "scen", "--var", "Z,Q", "--at", "1:300", "--at", "2:100", "--summary",
               "--threshold", "Z=11"] },
    ],
    every: 1,
  },
  // The example run against its gauges: observed points over the modelled
  // curve, the pairs against the 1:1 line, the scores as the CSV gives them.
  example_skill: {
    skill: true,
    runs: [{ dir: example, args: ["skill", "crue", "--obs", "gauges.csv", "--t0", "2024-03-10T00:00", "--var", "Q,Z",
                                  "--at", "1:6000=Amont", "--at", "3:15000=Aval",
                                  "--event", "2024-03-10T00:00,2024-03-11T00:00=crue", "--datum", "Aval=+0.35"] }],
    screenshot: "skill.png",
  },
  // Run names that are markup: shown as typed, the page still working.
  names: {
    copies: ["runs</script>", 'a&b"<i>'],
    runs: [
      { args: ["series", "runs</script>/crue", "--var", "Q", "--at", "1:6000", "--from", "10", "--to", "12"], base: "runs</script>/crue" },
      { args: ["profile", 'a&b"<i>/crue', "--var", "Z", "--reach", "1", "--time", "3", "--max"], base: 'a&b"<i>/crue' },
    ],
    every: 3,
  },
};

// -------------------------------------------------------- the DevTools pipe

class Browser {
  // tz: the browser's time zone (TZ), or the one of this process.
  constructor(userDir, log, tz) {
    this.proc = spawn(chromium, [
      "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
      "--disable-background-networking", "--disable-component-update", "--disable-sync",
      "--disable-extensions", "--hide-scrollbars", "--mute-audio", "--remote-debugging-pipe",
      "--user-data-dir=" + userDir, "about:blank",
    ], { stdio: ["ignore", log, log, "pipe", "pipe"], env: tz ? { ...process.env, TZ: tz } : process.env });
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    this.exited = new Promise((resolve) => this.proc.on("exit", (code, signal) => resolve({ code, signal })));
    this.exited.then(({ code, signal }) => {
      for (const { reject } of this.pending.values()) reject(new Error(`Chromium ended (${code ?? signal})`));
      this.pending.clear();
    });
    this.proc.on("error", (e) => fail("cannot start Chromium " + chromium + ": " + e.message));
    let buffer = Buffer.alloc(0);
    this.proc.stdio[4].on("data", (chunk) => {
      buffer = Buffer.concat([buffer, chunk]);
      let end;
      while ((end = buffer.indexOf(0)) >= 0) {
        const message = JSON.parse(buffer.subarray(0, end).toString("utf8"));
        buffer = buffer.subarray(end + 1);
        this.dispatch(message);
      }
    });
  }

  dispatch(m) {
    if (m.id !== undefined) {
      const p = this.pending.get(m.id);
      if (!p) return;
      this.pending.delete(m.id);
      if (m.error) p.reject(new Error(p.method + ": " + m.error.message));
      else p.resolve(m.result);
      return;
    }
    for (const l of this.listeners) l(m);
  }

  send(method, params = {}, sessionId = undefined) {
    const id = this.nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject, method });
      this.proc.stdio[3].write(JSON.stringify(message) + "\0");
    });
  }

  // The next event `method` of the session for which `accept` holds.
  next(method, sessionId, accept = () => true) {
    return new Promise((resolve) => {
      const l = (m) => {
        if (m.method === method && m.sessionId === sessionId && accept(m.params)) {
          this.listeners.splice(this.listeners.indexOf(l), 1);
          resolve(m.params);
        }
      };
      this.listeners.push(l);
    });
  }

  async close() {
    try {
      await this.send("Browser.close");
    } catch {
      // Already gone.
    }
    await this.exited;
  }
}

class Page {
  static async open(browser) {
    const { targetId } = await browser.send("Target.createTarget", { url: "about:blank" });
    const { sessionId } = await browser.send("Target.attachToTarget", { targetId, flatten: true });
    const page = new Page(browser, sessionId);
    browser.listeners.push((m) => {
      if (m.sessionId !== sessionId) return;
      const p = m.params;
      if (m.method === "Runtime.exceptionThrown") {
        const d = p.exceptionDetails;
        page.errors.push("script error: " + (d.exception && d.exception.description ? d.exception.description : d.text));
      } else if (m.method === "Runtime.consoleAPICalled" && (p.type === "error" || p.type === "assert")) {
        page.errors.push("console " + p.type + ": " + p.args.map((a) => a.value ?? a.description).join(" "));
      } else if (m.method === "Log.entryAdded" && p.entry.level === "error") {
        page.errors.push("browser error: " + p.entry.text + (p.entry.url ? " (" + p.entry.url + ")" : ""));
      } else if (m.method === "Network.requestWillBeSent") {
        page.requests.push(p.request.url);
      }
    });
    for (const domain of ["Runtime", "Page", "Log", "Network"]) await page.send(domain + ".enable");
    return page;
  }

  constructor(browser, sessionId) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.errors = [];
    this.requests = [];
  }

  send(method, params) { return this.browser.send(method, params, this.sessionId); }

  async size(width, height) {
    await this.send("Emulation.setDeviceMetricsOverride", { width, height, deviceScaleFactor: 1, mobile: false });
  }

  async load(url) {
    const loaded = this.browser.next("Page.loadEventFired", this.sessionId);
    const r = await this.send("Page.navigate", { url });
    if (r.errorText) throw new Error("cannot load " + url + ": " + r.errorText);
    await loaded;
    await this.frames();
  }

  // Two animation frames: what the page asked to draw is drawn.
  frames() {
    return this.eval("new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => r(true))))");
  }

  async eval(expression) {
    const r = await this.send("Runtime.evaluate", { expression, returnByValue: true, awaitPromise: true });
    if (r.exceptionDetails) {
      const d = r.exceptionDetails;
      throw new Error("evaluation failed: " + (d.exception && d.exception.description ? d.exception.description : d.text));
    }
    return r.result.value;
  }

  async mouse(type, x, y, extra = {}) {
    await this.send("Input.dispatchMouseEvent", { type, x, y, button: "left", ...extra });
  }

  async moveTo(x, y) {
    await this.mouse("mouseMoved", x, y, { button: "none" });
    await this.frames();
  }
}

// ------------------------------------------------------------------ helpers

function rododori(cwd, args) {
  const r = spawnSync(opts.rododori, args, { cwd, maxBuffer: 1 << 28 });
  if (r.error) fail("cannot run " + opts.rododori + ": " + r.error.message);
  if (r.status !== 0) fail(`rododori ${args.join(" ")}: status ${r.status}\n${r.stderr}`);
  return r.stdout.toString("utf8");
}

function parseCsv(text) {
  // The tables at hand quote no field.
  const lines = text.trimEnd().split("\n");
  const header = lines.shift().split(",");
  return lines.map((l) => {
    const cells = l.split(",");
    return Object.fromEntries(header.map((h, i) => [h, cells[i]]));
  });
}

// The text the page shows for a CSV cell of a value.
const shown = (cell) => (cell === "" ? "—" : ["NaN", "inf", "-inf"].includes(cell) ? "pas de valeur" : cell);

// What the page draws, as the JSON document says it: for each chart (one
// per variable, in the order of the document), each line's points in the
// order of their abscissa, and in file order on equal abscissas.
function expectedCharts(doc) {
  const lines = [];
  if (doc.summary) {
    // No values to draw.
  } else if (doc.command === "series") {
    for (const c of doc.curves) lines.push({ variable: c.variable, label: c.column, xs: c.hours, ys: c.values });
  } else {
    // A path of several reaches along its distance, one reach along its Pk.
    const xs = Array.isArray(doc.reaches) ? doc.distance : doc.pk;
    for (const p of doc.profiles) lines.push({ variable: p.variable, label: p.column, xs, ys: p.values });
    for (const e of doc.envelopes) {
      for (const side of ["max", "min"]) {
        if (side in e) lines.push({ variable: e.variable, label: e.variable + "_" + side, xs, ys: e[side] });
      }
    }
  }
  const charts = new Map();
  for (const l of lines) {
    if (!charts.has(l.variable)) charts.set(l.variable, []);
    const points = l.xs.map((x, i) => ({ x, y: l.ys[i], i }));
    points.sort((a, b) => a.x - b.x || a.i - b.i);
    charts.get(l.variable).push({ label: l.label, points });
  }
  return [...charts.entries()];
}

// --------------------------------------------------------------- the checks

async function checkPage(page, url, run, doc, csv, c, shot) {
  await page.size(1200, 900);
  await page.load(url);
  // The whole page in one view: no scrolling under the mouse, one screenshot.
  const height = await page.eval("Math.ceil(document.documentElement.scrollHeight)");
  await page.size(1200, height);
  await page.frames();
  // The page as it was opened, kept even when a check fails.
  const opened = await page.send("Page.captureScreenshot", { format: "png" });
  fs.writeFileSync(shot, Buffer.from(opened.data, "base64"));

  check(page.errors.length === 0, "errors on the page:\n  " + page.errors.join("\n  "));
  const others = page.requests.filter((u) => u !== url);
  check(others.length === 0, "the page fetched " + others.join(", "));
  check(await page.eval(`document.getElementById("error").hidden`), "the page shows an error: " +
        await page.eval(`document.getElementById("error").textContent`));
  if (c.tz) {
    // The dates below are checked in the time zone asked, not in whatever
    // zone the machine has.
    const zone = await page.eval(`Intl.DateTimeFormat().resolvedOptions().timeZone`);
    check(zone === c.tz || (c.tz === "UTC" && zone === "Etc/UTC"), `the browser's time zone is ${zone}, not ${c.tz}`);
  }

  if (doc.command === "compare") {
    await checkComparePage(page, doc, csv);
    return;
  }

  // Names as typed, in the heading and the table of what was extracted.
  const base = await page.eval(`[...document.querySelectorAll("#extracted dt")]
      .find((e) => e.textContent === "Nom de base").nextElementSibling.textContent`);
  check(base === doc.run.base, `base shown as ${JSON.stringify(base)}, not ${JSON.stringify(doc.run.base)}`);
  if (run.base) check(base === run.base, `base shown as ${JSON.stringify(base)}, typed ${JSON.stringify(run.base)}`);
  const h1 = await page.eval(`document.getElementById("title").textContent`);
  check(h1.endsWith(doc.run.base), "heading " + JSON.stringify(h1));
  check(await page.eval(`document.title`) === "rododori " + doc.command + " " + doc.run.base, "document title");
  check(await page.eval(`document.querySelectorAll("i, #extracted script").length`) === 0, "markup from a name");
  if (c.obtained) {
    const obtained = await page.eval(`(() => {
        const h = [...document.querySelectorAll("#extracted h3")].find((e) => e.textContent === "Les lignes d'eau");
        return h ? [...h.nextElementSibling.tBodies[0].rows].map((r) => r.cells[4].textContent) : []; })()`);
    check(JSON.stringify(obtained) === JSON.stringify(c.obtained), "values obtained shown as " + JSON.stringify(obtained));
  }
  if (c.taken) {
    // The date of each water line, as a date with --t0.
    const taken = await page.eval(`(() => {
        const h = [...document.querySelectorAll("#extracted h3")].find((e) => e.textContent === "Les lignes d'eau");
        return h ? [...h.nextElementSibling.tBodies[0].rows].map((r) => r.cells[3].textContent) : []; })()`);
    check(JSON.stringify(taken) === JSON.stringify(c.taken), "dates taken shown as " + JSON.stringify(taken));
  }
  if (doc.summary) {
    // The summary's table shows the CSV's figures, a row per curve.
    const shownRows = await page.eval(`(() => {
        const h = [...document.querySelectorAll("#extracted h3")].find((e) => e.textContent === "Résumé des courbes");
        return h ? [...h.nextElementSibling.tBodies[0].rows].map((r) => [...r.cells].map((d) => d.textContent)) : []; })()`);
    const csvRows = parseCsv(csv);
    check(shownRows.length === csvRows.length, "summary rows shown: " + shownRows.length);
    csvRows.forEach((r, i) => {
      // With a date for time 0, the dates of the CSV instead of its hours.
      const when = (name) => (doc.t0 ? r[name + "_time"] : r[name + "_hours"] + " h");
      const want = [r.column, r.points, when("first"), r.max, when("max"), r.mean, r.volume];
      const got = shownRows[i] ? [shownRows[i][0], shownRows[i][5], shownRows[i][6], shownRows[i][8], shownRows[i][9],
                                  shownRows[i][12], shownRows[i][13]] : [];
      check(JSON.stringify(got) === JSON.stringify(want), `summary row ${i + 1}: ${JSON.stringify(got)}, CSV ${JSON.stringify(want)}`);
    });
  }

  // Every chart holds every point, in order, and drew every curve.
  const expected = expectedCharts(doc);
  const charts = await page.eval(`window.rododori.charts.map((c) => {
      const u = c.plot;
      // The plotting area only, without the axes and their texts.
      const b = u.bbox;
      const pixels = u.ctx.getImageData(b.left, b.top, b.width, b.height).data;
      const rgb = (css) => { const e = document.createElement("canvas").getContext("2d");
                             e.fillStyle = css; e.fillRect(0, 0, 1, 1); return [...e.getImageData(0, 0, 1, 1).data]; };
      const looks = u.series.slice(1).map((s, k) =>
        JSON.stringify([rgb(typeof s.stroke === "function" ? s.stroke(u, k + 1) : s.stroke), s.dash || []]));
      const drawn = u.series.slice(1).map((s, k) => {
        const [r, g, bl, a] = JSON.parse(looks[k])[0];
        if (a !== 255) return 0;  // no colour of its own to be seen by
        let n = 0;
        for (let p = 0; p < pixels.length; p += 4) {
          const d = Math.abs(pixels[p] - r) + Math.abs(pixels[p + 1] - g) + Math.abs(pixels[p + 2] - bl);
          if (d < 60 && pixels[p + 3] > 200) ++n;
        }
        return n;
      });
      return {
        heading: c.heading,
        labels: u.series.slice(1).map((s) => s.label),
        axisTitles: u.axes.map((a) => a.label),
        // The ticks of the abscissa as drawn: where they are and their texts.
        splits: u.axes[0]._splits ? Array.from(u.axes[0]._splits) : [],
        tickTexts: u.axes[0]._values ? Array.from(u.axes[0]._values) : [],
        distinct: new Set(looks).size === looks.length,
        data: u.data.map((a) => Array.from(a, (v) => (v === undefined ? "none" : v === null ? "gap" : v))),
        drawn,
      };
    })`);
  check(charts.length === expected.length, `${charts.length} charts, ${expected.length} variables`);
  charts.forEach((chart, k) => {
    const [letter, lines] = expected[k];
    const where = `chart ${k + 1} (${chart.heading})`;
    check(chart.heading.includes("(" + letter + ")"), where + ": not the chart of " + letter);
    check(JSON.stringify(chart.labels) === JSON.stringify(lines.map((l) => l.label)), where + ": curves " + chart.labels);
    check(chart.distinct, where + ": two curves drawn alike");
    // The values' axis: the letter, and its unit where the document gives one.
    const units = new Set((doc.command === "series" ? doc.curves : [...doc.profiles, ...doc.envelopes])
      .filter((d) => d.variable === letter).map((d) => d.unit));
    check(units.size === 1, where + ": units " + [...units]);
    const unit = [...units][0];
    const title = unit === undefined ? letter : letter + " (" + unit + ")";
    check(chart.axisTitles[1] === title, `${where}: values' axis titled ${JSON.stringify(chart.axisTitles[1])}, not ${title}`);
    const x = chart.data[0];
    for (let i = 1; i < x.length; ++i) check(x[i - 1] <= x[i], `${where}: abscissas out of order at ${i}`);
    lines.forEach((line, l) => {
      const y = chart.data[l + 1];
      const got = [];
      y.forEach((v, i) => { if (v !== "none") got.push([x[i], v === "gap" ? null : v]); });
      const want = line.points.map((p) => [p.x, p.y]);
      check(JSON.stringify(got) === JSON.stringify(want),
            `${where}, ${line.label}: points\n  ${JSON.stringify(got)}\nexpected\n  ${JSON.stringify(want)}`);
      check(chart.drawn[l] >= 8, `${where}, ${line.label}: not drawn (${chart.drawn[l]} pixels of its colour)`);
    });
  });

  if (c.numbers) {
    // The readout's numbers as the CSV writes them (texts of std::to_chars).
    const cases = [[0.0001, "1e-04"], [0.001, "0.001"], [0.000123, "0.000123"], [1e-5, "1e-05"],
                   [2.777777819169892e-05, "2.777777819169892e-05"], [123456789012, "123456789012"],
                   [1e21, "1e+21"], [1e15, "1e+15"], [1e6, "1e+06"], [1000000.5, "1000000.5"], [100, "100"],
                   [0.5, "0.5"], [5e-324, "5e-324"], [1.7976931348623157e308, "1.7976931348623157e+308"],
                   [1e30, "1e+30"], [1e-45, "1e-45"], [16777216, "16777216"], [-150.5, "-150.5"], [-0, "-0"],
                   [0, "0"], [-1e-7, "-1e-07"], [NaN, "NaN"], [Infinity, "inf"], [-Infinity, "-inf"]];
    const got = await page.eval(`JSON.stringify([${cases.map(([v]) => (Object.is(v, -0) ? "-0" : String(v))).join(", ")}]
        .map((v) => window.rododori.numberText(v)))`);
    check(got === JSON.stringify(cases.map(([, t]) => t)), "number texts " + got);
  }

  if (c.align) {
    // Curves of one chart with dates of their own (which the command line's
    // charts do not have: the curves of a variable share its records), on
    // one abscissa: a date back in time, a date twice, a date that is not a
    // number, a value that is not one.
    const a = await page.eval(`(() => {
        const a = window.rododori.align([{ xs: [0, 2, 1, 2, null], ys: [1, 2, 3, 4, 5] }, { xs: [0.5, 2], ys: [6, null] }]);
        const mark = (y) => y.map((v) => (v === undefined ? "none" : v === null ? "gap" : v));
        return JSON.stringify({ x: a.x, ys: a.ys.map(mark), unplaced: a.unplaced }); })()`);
    const want = JSON.stringify({ x: [0, 0.5, 1, 2, 2], ys: [[1, "none", 3, 2, 4], ["none", 6, "none", "gap", "none"]], unplaced: [1, 0] });
    check(a === want, "curves of their own dates on one chart:\n  " + a + "\nexpected\n  " + want);
  }

  if (doc.command === "series" && !doc.summary) {
    // With a date for time 0, the ticks of the time axis are dates as the
    // CSV's time column writes them.
    const timeOf = new Map(parseCsv(csv).map((r) => [Number(r.hours), r.time]));
    charts.forEach((chart, k) => {
      const where = `chart ${k + 1} (${chart.heading})`;
      check(chart.axisTitles[0] === (doc.t0 ? "Date" : "Date (heures)"), `${where}: time axis titled ${chart.axisTitles[0]}`);
      if (!doc.t0) return;
      check(chart.tickTexts.length >= 2 && chart.tickTexts.length === chart.splits.length,
            `${where}: ticks ${JSON.stringify(chart.tickTexts)} at ${JSON.stringify(chart.splits)}`);
      let onRows = 0;
      chart.splits.forEach((h, i) => {
        const text = chart.tickTexts[i];
        check(/^-?\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(Z|[+-]\d\d:\d\d)?$/.test(text), `${where}: tick ${JSON.stringify(text)}`);
        if (!timeOf.has(h)) return;
        ++onRows;
        check(text === timeOf.get(h), `${where}: tick at ${h} h reads ${JSON.stringify(text)}, the CSV ${timeOf.get(h)}`);
      });
      check(onRows >= 2, `${where}: ${onRows} ticks at dates of the CSV`);
    });
  }

  // The readout at abscissas of the CSV's rows.
  const rows = parseCsv(csv);
  const path = Array.isArray(doc.reaches);
  const xOf = doc.command === "series" ? (r) => r.hours : path ? (r) => r.distance : (r) => r.pk;
  const count = new Map();
  for (const r of rows) count.set(xOf(r), (count.get(xOf(r)) || 0) + 1);
  for (let k = 0; k < charts.length; ++k) {
    const labels = charts[k].labels;
    const mine = rows.filter((r, i) => count.get(xOf(r)) === 1 &&
      labels.some((l) => (doc.command === "series" ? r[l] !== "" : true)) &&
      (i % c.every === 0 || i === rows.length - 1));
    check(mine.length > 0, `chart ${k + 1}: no row of the CSV to read`);
    for (const r of mine) {
      const legend = await readoutAt(page, k, Number(xOf(r)));
      const where = `chart ${k + 1} at ${xOf(r)}`;
      const xText = doc.command === "series" ? (doc.t0 ? r.time : r.hours + " h")
        : path ? r.distance + " (bief " + r.reach + ", section " + r.section + ", Pk " + r.pk + ")"
        : r.pk + " (section " + r.section + ")";
      check(legend[0] === xText, `${where}: readout of the abscissa ${JSON.stringify(legend[0])}, expected ${xText}`);
      labels.forEach((label, l) => {
        let want = shown(r[label]);
        if (/_(max|min)$/.test(label) && r[label] !== "") {
          want += " à " + (doc.t0 ? r[label + "_time"] : r[label + "_hours"] + " h");
        }
        check(legend[l + 1] === want, `${where}, ${label}: readout ${JSON.stringify(legend[l + 1])}, CSV ${want}`);
      });
    }
  }

  if (c.zoom) {
    // Drag across the middle half of the first chart, then double click.
    const box = await page.eval(`(() => { const u = window.rododori.charts[0].plot;
        const r = u.over.getBoundingClientRect();
        return { left: r.left, top: r.top, width: r.width, height: r.height,
                 min: u.scales.x.min, max: u.scales.x.max }; })()`);
    const y = box.top + box.height / 2;
    await page.moveTo(box.left + box.width * 0.25, y);
    await page.mouse("mousePressed", box.left + box.width * 0.25, y, { clickCount: 1 });
    await page.mouse("mouseMoved", box.left + box.width * 0.5, y);
    await page.mouse("mouseMoved", box.left + box.width * 0.75, y);
    await page.mouse("mouseReleased", box.left + box.width * 0.75, y, { clickCount: 1 });
    await page.frames();
    const zoomed = await page.eval(`[window.rododori.charts[0].plot.scales.x.min, window.rododori.charts[0].plot.scales.x.max]`);
    const quarter = (box.max - box.min) / 4;
    check(Math.abs(zoomed[0] - (box.min + quarter)) < quarter / 10 && Math.abs(zoomed[1] - (box.max - quarter)) < quarter / 10,
          `dragging zoomed to ${zoomed}, from ${box.min}..${box.max}`);
    for (const type of ["mousePressed", "mouseReleased"]) await page.mouse(type, box.left + box.width / 2, y, { clickCount: 1 });
    for (const type of ["mousePressed", "mouseReleased"]) await page.mouse(type, box.left + box.width / 2, y, { clickCount: 2 });
    await page.frames();
    const whole = await page.eval(`[window.rododori.charts[0].plot.scales.x.min, window.rododori.charts[0].plot.scales.x.max]`);
    check(whole[0] === box.min && whole[1] === box.max, `a double click gave back ${whole}, not ${box.min}..${box.max}`);
  }

  check(page.errors.length === 0, "errors on the page:\n  " + page.errors.join("\n  "));
  if (c.cursorAt !== undefined) {
    // Again, with the readout of the first chart at that abscissa.
    await readoutAt(page, 0, c.cursorAt);
    const png = await page.send("Page.captureScreenshot", { format: "png" });
    fs.writeFileSync(shot, Buffer.from(png.data, "base64"));
  }
}

// The page of a comparison: for each column compared, a chart of both runs
// and one of their difference; under the mouse at a row of the CSV, the
// readout gives both values and the difference as the CSV writes them.
async function checkComparePage(page, doc, csv) {
  check(await page.eval(`document.title`) ===
        ["rododori compare", doc.comparison, doc.reference.base, doc.scenario.base].join(" "), "document title");
  const columns = doc.comparison === "profile" ? doc.columns : doc.curves;
  if (doc.summary) {
    // No values to draw: a row per curve with both peaks and their difference.
    const shownRows = await page.eval(`(() => {
        const h = [...document.querySelectorAll("#extracted h3")].find((e) => e.textContent === "Pics, arrivées et volumes");
        return h ? [...h.nextElementSibling.tBodies[0].rows].map((r) => [...r.cells].map((d) => d.textContent)) : []; })()`);
    check(await page.eval(`window.rododori.charts.length`) === 0, "charts drawn for a summary");
    check(shownRows.length === columns.length, "summary rows shown: " + shownRows.length);
    columns.forEach((c, i) => {
      const row = shownRows[i] || [];
      check(row[0] === c.column && row[3] === String(c.reference.peak) && row[7] === String(c.scenario.peak),
            `summary row ${i + 1}: ${JSON.stringify(row)}`);
      if (c.variable === "Z") check(row[5] === c.reference.arrival_hours + " h", `summary row ${i + 1}: arrival ${row[5]}`);
    });
    return;
  }
  const charts = await page.eval(`window.rododori.charts.map((c) => ({
      heading: c.heading, labels: c.labels, data: c.plot.data.map((a) => Array.from(a, (v) => (v === undefined ? "none" : v === null ? "gap" : v))) }))`);
  check(charts.length === 2 * columns.length, `${charts.length} charts for ${columns.length} columns`);
  const rows = parseCsv(csv);
  const path = Array.isArray(doc.reaches);
  const xOf = doc.comparison === "series" ? (r) => r.hours : path ? (r) => r.distance : (r) => r.pk;
  const count = new Map();
  for (const r of rows) count.set(xOf(r), (count.get(xOf(r)) || 0) + 1);
  const text = (cell) => (cell === "" || cell === undefined ? "" : cell);
  columns.forEach((col, n) => {
    const name = col.column;
    check(JSON.stringify(charts[2 * n].labels) === JSON.stringify(["référence", "scénario"]), name + ": curves " + charts[2 * n].labels);
    check(JSON.stringify(charts[2 * n + 1].labels) === JSON.stringify(["différence", "relevé", "abaissé"]),
          name + ": difference's curves " + charts[2 * n + 1].labels);
    // The raised and lowered places drawn apart: each where the document says so, nowhere else.
    const [x, diff, raised, lowered] = charts[2 * n + 1].data;
    const shownAs = (ys) => ys.filter((v) => v !== "none" && v !== "gap").length;
    const said = (word) => col.change.filter((c) => c === word).length;
    check(shownAs(raised) === said("raised"), `${name}: ${shownAs(raised)} raised drawn, ${said("raised")} in the document`);
    check(shownAs(lowered) === said("lowered"), `${name}: ${shownAs(lowered)} lowered drawn, ${said("lowered")} in the document`);
    check(x.length === diff.length, name + ": difference's points");
  });
  for (let n = 0; n < columns.length; ++n) {
    const name = columns[n].column;
    const mine = rows.filter((r) => count.get(xOf(r)) === 1 && r[name + "_ref"] !== "");
    check(mine.length > 0, `${name}: no row of the CSV to read`);
    for (const k of [2 * n, 2 * n + 1]) {
      for (const r of mine) {
        const legend = await readoutAt(page, k, Number(xOf(r)));
        const diff = r[name + "_diff"] === "" ? "—" : r[name + "_diff"];
        const want = "référence " + text(r[name + "_ref"]) + ", scénario " + text(r[name + "_scen"]) + ", différence " + diff;
        check(legend[0].startsWith(xOf(r)), `chart ${k + 1} at ${xOf(r)}: readout of the abscissa ${JSON.stringify(legend[0])}`);
        check(legend[1] === want, `chart ${k + 1} (${name}) at ${xOf(r)}: readout ${JSON.stringify(legend[1])}, CSV ${want}`);
      }
    }
  }
  check(page.errors.length === 0, "errors on the page:\n  " + page.errors.join("\n  "));
}

// A page of skill: for each gauge, a chart of the modelled curve and the
// observed points along the dates, and one of the pairs against the 1:1
// line, each holding every point of the JSON and drawn; the table of scores
// shows the CSV's cells.
async function checkSkillPage(page, url, doc, csv, shot) {
  await page.size(1200, 900);
  await page.load(url);
  const height = await page.eval("Math.ceil(document.documentElement.scrollHeight)");
  await page.size(1200, height);
  await page.frames();
  const opened = await page.send("Page.captureScreenshot", { format: "png" });
  fs.writeFileSync(shot, Buffer.from(opened.data, "base64"));

  check(page.errors.length === 0, "errors on the page:\n  " + page.errors.join("\n  "));
  check(page.requests.every((u) => u === url), "the page fetched " + page.requests.filter((u) => u !== url).join(", "));
  check(await page.eval(`document.getElementById("error").hidden`), "the page shows an error: " +
        await page.eval(`document.getElementById("error").textContent`));
  check(await page.eval(`document.title`) === "rododori skill " + doc.run.base, "document title");

  const charts = await page.eval(`window.rododori.charts.map((c) => {
      const u = c.plot;
      const b = u.bbox;
      const pixels = u.ctx.getImageData(b.left, b.top, b.width, b.height).data;
      const rgb = (css) => { const e = document.createElement("canvas").getContext("2d");
                             e.fillStyle = css; e.fillRect(0, 0, 1, 1); return [...e.getImageData(0, 0, 1, 1).data]; };
      const drawn = u.series.slice(1).map((s, k) => {
        const [r, g, bl] = rgb(typeof s.stroke === "function" ? s.stroke(u, k + 1) : s.stroke);
        let n = 0;
        for (let p = 0; p < pixels.length; p += 4) {
          const d = Math.abs(pixels[p] - r) + Math.abs(pixels[p + 1] - g) + Math.abs(pixels[p + 2] - bl);
          if (d < 60 && pixels[p + 3] > 200) ++n;
        }
        return n;
      });
      return { heading: c.heading, labels: u.series.slice(1).map((s) => s.label), drawn,
               data: u.data.map((a) => Array.from(a, (v) => (v === undefined ? "none" : v === null ? "gap" : v))) };
    })`);
  check(charts.length === 2 * doc.gauges.length, `${charts.length} charts for ${doc.gauges.length} gauges`);
  const pointsOf = (chart, l) => {
    const got = [];
    chart.data[l + 1].forEach((v, i) => { if (v !== "none") got.push([chart.data[0][i], v === "gap" ? null : v]); });
    return got;
  };
  const same = (where, got, want) => check(JSON.stringify(got) === JSON.stringify(want),
                                           `${where}:\n  ${JSON.stringify(got)}\nexpected\n  ${JSON.stringify(want)}`);
  doc.gauges.forEach((g, k) => {
    const dates = charts[2 * k];
    const pairs = charts[2 * k + 1];
    check(dates.heading.startsWith(g.gauge + " ") && pairs.heading.startsWith(g.gauge + " "), "charts of " + g.gauge);
    same(g.gauge + ", the model", pointsOf(dates, 0), g.model.hours.map((h, i) => [h, g.model.values[i]]));
    same(g.gauge + ", the observations", pointsOf(dates, 1), g.pairs.hours.map((h, i) => [h, g.pairs.observed[i]]));
    const sorted = g.pairs.observed.map((o, i) => [o, g.pairs.modelled[i], i]).sort((a, b) => a[0] - b[0] || a[2] - b[2]);
    same(g.gauge + ", the pairs", pointsOf(pairs, 0), sorted.map(([o, m]) => [o, m]));
    same(g.gauge + ", the 1:1 line", pointsOf(pairs, 1), sorted.map(([o]) => [o, o]));
    for (const chart of [dates, pairs]) {
      chart.drawn.forEach((n, l) => check(n >= 8, `${chart.heading}, ${chart.labels[l]}: not drawn (${n} pixels)`));
    }
  });

  // The readout at an observation's date: its date and hours, its value.
  const g0 = doc.gauges[0];
  const k0 = Math.floor(g0.pairs.hours.length / 2);
  const legend = await readoutAt(page, 0, g0.pairs.hours[k0]);
  const when = (g0.pairs.dates ? g0.pairs.dates[k0] + " (" : "") + g0.pairs.hours[k0] + " h" + (g0.pairs.dates ? ")" : "");
  check(legend[0] === when, `readout of the date ${JSON.stringify(legend[0])}, expected ${when}`);
  check(legend[2] === String(g0.pairs.observed[k0]), `readout of the observation ${JSON.stringify(legend[2])}`);

  // The scores: the CSV's cells, an empty cell shown as a dash or left empty.
  const shownRows = await page.eval(`[...document.getElementById("scores").tBodies[0].rows]
      .map((r) => [...r.cells].map((d) => d.textContent))`);
  const header = await page.eval(`[...document.getElementById("scores").tHead.rows[0].cells].map((d) => d.textContent)`);
  const lines = csv.trimEnd().split("\n");
  check(JSON.stringify(header) === JSON.stringify(lines[0].split(",")), "score columns " + JSON.stringify(header));
  const rows = lines.slice(1).map((l) => l.split(","));
  check(shownRows.length === rows.length, `${shownRows.length} rows of scores, ${rows.length} in the CSV`);
  rows.forEach((row, r) => row.forEach((cell, c) => {
    const cellShown = shownRows[r] ? shownRows[r][c] : undefined;
    check(cell === "" ? cellShown === "" || cellShown === "—" : cellShown === cell,
          `scores row ${r + 1}, ${header[c]}: ${JSON.stringify(cellShown)}, CSV ${JSON.stringify(cell)}`);
  }));
  check(page.errors.length === 0, "errors on the page:\n  " + page.errors.join("\n  "));
}

// Moves the mouse over chart k at abscissa x; the legend's texts.
async function readoutAt(page, k, x) {
  const at = await page.eval(`(() => { const u = window.rododori.charts[${k}].plot;
      const r = u.over.getBoundingClientRect();
      // The right edge itself is outside the chart.
      return { x: r.left + Math.min(u.valToPos(${x}, "x"), r.width - 0.5), y: r.top + r.height / 2 }; })()`);
  await page.moveTo(at.x, at.y);
  return page.eval(`[...window.rododori.charts[${k}].plot.root.querySelectorAll(".u-legend .u-series .u-value")]
      .map((e) => e.textContent)`);
}

// ----------------------------------------------------------------------- main

async function main() {
  const c = cases[caseName];
  if (!c) fail("unknown case " + caseName + "; cases: " + Object.keys(cases).join(", "));
  if (!fs.existsSync(chromium)) {
    fail(`Chromium is missing (${chromium}): install it with \`bash scripts/setup.sh\` (Debian's chromium), ` +
         "or name another one in RODODORI_CHROMIUM");
  }
  const out = path.join(opts.out, caseName);
  fs.rmSync(out, { recursive: true, force: true });
  fs.mkdirSync(out, { recursive: true });
  let dir = null;
  if (c.odd) {
    dir = path.join(out, "run");
    const r = spawnSync(opts["make-odd-run"], [dir], { stdio: "inherit" });
    if (r.status !== 0) fail("make_odd_run failed");
  }
  if (c.copies) {
    dir = path.join(out, "runs");
    for (const name of c.copies) {
      fs.mkdirSync(path.join(dir, name), { recursive: true });
      for (const f of ["crue.REP", "crue.bin", "Rivo_fin.ini"]) fs.copyFileSync(path.join(example, f), path.join(dir, name, f));
    }
  }

  const userDir = fs.mkdtempSync(path.join(os.tmpdir(), "rododori-chromium-"));
  const log = fs.openSync(path.join(out, "chromium.log"), "w");
  const browser = new Browser(userDir, log, c.tz);
  let failure = null;
  try {
    for (let n = 0; n < c.runs.length && !failure; ++n) {
      const run = c.runs[n];
      const cwd = run.dir || dir;
      const file = path.join(out, `page${n + 1}.html`);
      rododori(cwd, [...run.args, "--format", "html", "-o", file]);
      const doc = JSON.parse(rododori(cwd, [...run.args, "--format", "json"]));
      const csv = rododori(cwd, run.args);
      const page = await Page.open(browser);
      const shot = c.screenshot && n === 0 ? path.join(opts.out, c.screenshot) : path.join(out, `page${n + 1}.png`);
      try {
        if (c.skill) await checkSkillPage(page, pathToFileURL(file).href, doc, csv, shot);
        else await checkPage(page, pathToFileURL(file).href, run, doc, csv, c, shot);
      } catch (e) {
        failure = `${caseName}, rododori ${run.args.join(" ")}: ${e.message}`;
      }
    }
  } finally {
    await browser.close();
    fs.rmSync(userDir, { recursive: true, force: true });
  }
  if (failure) fail(failure);
  console.log(`${caseName}: ${checks} checks passed` + (c.screenshot ? `; screenshot ${path.join(opts.out, c.screenshot)}` : ""));
}

main().catch((e) => fail(e.stack || String(e)));
