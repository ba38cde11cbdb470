// The page of a series or profile document: one chart per variable, drawn by
// uPlot from the document that the page carries (the one --format json
// writes), then what was extracted. Every text of the run or of the command
// line reaches the page as textContent, never as markup.
(function () {
  "use strict";

  const doc = JSON.parse(document.getElementById("rododori-document").textContent);
  const page = JSON.parse(document.getElementById("rododori-page").textContent);
  // For whoever inspects the page (and its tests): the document, the charts
  // and how curves are put on one chart's abscissas.
  const state = { document: doc, charts: [], align: null, numberText: null };
  window.rododori = state;

  const palette = ["#1f77b4", "#d62728", "#2ca02c", "#ff7f0e", "#9467bd",
                   "#8c564b", "#e377c2", "#17becf", "#7f7f7f", "#bcbd22"];
  const dashes = [undefined, [8, 4], [2, 3], [10, 3, 2, 3]];

  // A number as the CSV writes it: the shortest text that reads back as the
  // same value, in fixed or scientific form, whichever is shorter (fixed on
  // a tie), an exponent of at least two digits; NaN, inf, -inf.
  function numberText(v) {
    if (v === null || v === undefined) return "";
    if (Number.isNaN(v)) return "NaN";
    if (v === Infinity) return "inf";
    if (v === -Infinity) return "-inf";
    if (v === 0) return Object.is(v, -0) ? "-0" : "0";
    const sign = v < 0 ? "-" : "";
    const [mantissa, exp] = Math.abs(v).toExponential().split("e");
    const digits = mantissa.replace(".", "");
    const e = Number(exp);
    let fixed;
    if (e >= digits.length - 1) fixed = digits + "0".repeat(e - digits.length + 1);
    else if (e >= 0) fixed = digits.slice(0, e + 1) + "." + digits.slice(e + 1);
    else fixed = "0." + "0".repeat(-e - 1) + digits;
    const scientific = (digits.length > 1 ? digits[0] + "." + digits.slice(1) : digits) +
                       "e" + (e < 0 ? "-" : "+") + String(Math.abs(e)).padStart(2, "0");
    return sign + (scientific.length < fixed.length ? scientific : fixed);
  }
  const hoursText = (h) => (h === null || h === undefined ? "—" : numberText(h) + " h");

  // The date some hours after time 0, as the tables write it: the date and
  // time of time 0 as given, moved on the plain calendar (the browser's time
  // zone plays no part), to the nearest second, then time 0's offset as given
  // ("", "Z" or "+01:00"). Null without a date for time 0.
  function calendarOf(t0) {
    const m = /^(-?\d{4,})-(\d\d)-(\d\d)T(\d\d):(\d\d):(\d\d)(.*)$/.exec(typeof t0 === "string" ? t0 : "");
    if (!m) return null;
    const start = new Date(0);
    start.setUTCFullYear(Number(m[1]), Number(m[2]) - 1, Number(m[3]));
    start.setUTCHours(Number(m[4]), Number(m[5]), Number(m[6]), 0);
    const origin = start.getTime();
    const offset = m[7];
    const two = (n) => String(n).padStart(2, "0");
    return (hours) => {
      if (hours === null || hours === undefined || !Number.isFinite(hours)) return "";
      // Halves of a second away from zero, and no date beyond the years the tables write.
      const seconds = Math.sign(hours) * Math.round(Math.abs(hours * 3600));
      if (Math.abs(hours * 3600) > 2e11) return "";
      const d = new Date(origin + seconds * 1000);
      const y = d.getUTCFullYear();
      return (y < 0 ? "-" : "") + String(Math.abs(y)).padStart(4, "0") + "-" + two(d.getUTCMonth() + 1) + "-" +
             two(d.getUTCDate()) + "T" + two(d.getUTCHours()) + ":" + two(d.getUTCMinutes()) + ":" +
             two(d.getUTCSeconds()) + offset;
    };
  }
  const calendar = calendarOf(doc.t0);
  // A date of the document: its text when it has one, else its hours.
  const dateText = (date, hours) => (typeof date === "string" && date !== "" ? date : hoursText(hours));

  // Steps between the ticks of a time axis in dates: seconds to years, in hours.
  const calendarSteps = [1 / 3600, 5 / 3600, 15 / 3600, 30 / 3600, 1 / 60, 5 / 60, 15 / 60, 0.5, 1, 2, 3, 6, 12,
                         24, 48, 72, 168, 336, 720, 1440, 2160, 4320, 8760, 17520, 43800, 87600, 175200, 438000,
                         876000];

  // The title of a chart's axis of values: the letter and its unit when it has one.
  const valueAxisTitle = (letter, unit) => (typeof unit === "string" && unit !== "" ? letter + " (" + unit + ")" : letter);

  function el(tag, text, className) {
    const e = document.createElement(tag);
    if (text !== undefined && text !== null) e.textContent = String(text);
    if (className) e.className = className;
    return e;
  }

  function table(headers, rows, numeric) {
    const t = el("table");
    const head = t.createTHead().insertRow();
    for (const h of headers) head.appendChild(el("th", h));
    const body = t.createTBody();
    for (const r of rows) {
      const tr = body.insertRow();
      r.forEach((cell, i) => tr.appendChild(el("td", cell, numeric && numeric[i] ? "number" : "")));
    }
    return t;
  }

  function definitions(pairs) {
    const dl = el("dl");
    for (const [k, v] of pairs) {
      dl.appendChild(el("dt", k));
      dl.appendChild(el("dd", v));
    }
    return dl;
  }

  function titleOf(letter) {
    const t = page.titles[letter];
    return t ? t : letter;
  }

  function groupByVariable(items) {
    const groups = new Map();
    for (const item of items) {
      if (!groups.has(item.variable)) groups.set(item.variable, []);
      groups.get(item.variable).push(item);
    }
    return groups;
  }

  function windowText(w) {
    const from = w ? w.from_hours : null;
    const to = w ? w.to_hours : null;
    if (from === null && to === null) return "tout le calcul";
    if (to === null) return "à partir de " + hoursText(from);
    if (from === null) return "jusqu'à " + hoursText(to);
    return "de " + hoursText(from) + " à " + hoursText(to);
  }

  // Curves that do not share their abscissas (other dates, dates or Pk out
  // of order, a date stored twice) on the one sorted x array a chart has:
  // each curve's points in order of x (in their own order on equal x), one
  // slot per point, a slot shared by the curves that have a point at that x.
  // A curve has `undefined` where another curve has a point (the line goes
  // on across it) and `null` for a value that is not a number (a gap).
  // Points without an abscissa cannot be placed: they are counted.
  function align(lines) {
    const most = new Map();  // x -> the most points a curve has there
    const placed = lines.map((line) => {
      const order = [];
      line.xs.forEach((x, i) => { if (x !== null && x !== undefined) order.push(i); });
      const count = new Map();
      for (const i of order) count.set(line.xs[i], (count.get(line.xs[i]) || 0) + 1);
      for (const [x, n] of count) most.set(x, Math.max(most.get(x) || 0, n));
      return { order, unplaced: line.xs.length - order.length };
    });
    const xs = [...most.keys()].sort((a, b) => a - b);
    const start = new Map();
    const x = [];
    for (const v of xs) {
      start.set(v, x.length);
      for (let k = 0; k < most.get(v); ++k) x.push(v);
    }
    // sources[l][slot]: the index of the point of line l in that slot, or -1.
    const sources = [];
    const ys = lines.map((line, l) => {
      const y = new Array(x.length).fill(undefined);
      const from = new Array(x.length).fill(-1);
      const taken = new Map();
      for (const i of placed[l].order) {
        const v = line.xs[i];
        const k = taken.get(v) || 0;
        taken.set(v, k + 1);
        y[start.get(v) + k] = line.ys[i] === undefined ? null : line.ys[i];
        from[start.get(v) + k] = i;
      }
      sources.push(from);
      return y;
    });
    return { x, ys, sources, unplaced: placed.map((p) => p.unplaced) };
  }

  state.align = align;
  state.numberText = numberText;

  const ticks = (u, splits) => splits.map((v) => (v === null || v === undefined ? "" : numberText(v)));

  // One chart of lines { label, xs, ys, dash, hover(text, index of the point
  // in the line) }; xReadout(x, index of the point in the first line that
  // has one in that slot, index of that line) is the readout of the
  // abscissa. xAxis, when given, draws the abscissa's ticks otherwise:
  // { text(x) of a tick, space (the least pixels between two ticks), steps }.
  function chart(container, heading, xLabel, xReadout, yLabel, lines, xAxis) {
    const aligned = align(lines);
    const sources = aligned.sources;
    const firstSource = (idx) => {
      for (let l = 0; l < sources.length; ++l) if (sources[l][idx] >= 0) return [sources[l][idx], l];
      return [-1, -1];
    };
    const box = el("div", null, "chart");
    container.appendChild(box);
    const series = [{
      label: xLabel,
      value: (u, v, s, idx) => (idx === null || v === null || v === undefined ? "—" : xReadout(v, ...firstSource(idx))),
    }];
    lines.forEach((line, l) => {
      const colour = palette[l % palette.length];
      series.push({
        label: line.label,
        stroke: colour,
        dash: line.dash !== undefined ? line.dash : dashes[Math.floor(l / palette.length) % dashes.length],
        width: 1.5,
        spanGaps: false,
        // Points are shown where they are few enough to be told apart.
        points: { size: 6, fill: colour },
        value: (u, v, s, idx) => {
          if (idx === null || idx === undefined || v === undefined) return "—";
          const text = v === null ? "pas de valeur" : numberText(v);
          return line.hover ? line.hover(text, sources[l][idx]) : text;
        },
      });
    });
    const width = () => Math.max(320, box.clientWidth || container.clientWidth || 800);
    const options = {
      title: heading,
      width: width(),
      height: 380,
      scales: { x: { time: false } },
      // Room on the right for half of the last tick's text, dates being long.
      padding: xAxis ? [null, 100, null, null] : undefined,
      // Tick labels as the tables write numbers (no thousands separator).
      axes: [xAxis ? { label: xLabel, values: (u, splits) => splits.map((v) => (v === null || v === undefined ? "" : xAxis.text(v))),
                       space: xAxis.space, incrs: xAxis.steps }
                   : { label: xLabel, values: ticks },
             { label: yLabel, size: 72, values: ticks }],
      series,
      cursor: {
        // The readout is at the point under the cursor, never at a
        // neighbour's: a curve without a point there says so.
        dataIdx: (u, s, idx) => idx,
        drag: { x: true, y: false },
      },
      legend: { live: true },
    };
    const u = new uPlot(options, [aligned.x, ...aligned.ys], box);
    const missing = aligned.unplaced.reduce((a, b) => a + b, 0);
    if (missing > 0) {
      box.appendChild(el("p", missing + " point(s) sans abscisse (date ou Pk qui n'est pas un nombre) : non dessinés", "error"));
    }
    state.charts.push({ heading, plot: u, labels: lines.map((l) => l.label) });
    window.addEventListener("resize", () => u.setSize({ width: width(), height: 380 }));
    return u;
  }

  function runSection(parent) {
    const run = doc.run;
    parent.appendChild(el("h3", "Le calcul"));
    parent.appendChild(definitions([
      ["Nom de base", run.base],
      ["Fichier index", run.index],
      ["Commande", "rododori " + doc.command + " (version " + doc.rododori + ")"],
    ]));
    parent.appendChild(table(
      ["Fichier de résultats", "Octets par date", "Variables lues"],
      run.results_files.map((f) => [f.file, f.date_bytes, f.variables.join(", ")]),
      [false, true, false]));
  }

  function seriesPage(charts, extracted) {
    for (const [letter, curves] of groupByVariable(doc.curves)) {
      const lines = curves.map((c) => ({ label: c.column, xs: c.hours, ys: c.values }));
      const heading = titleOf(letter) + " (" + letter + ")";
      const yLabel = valueAxisTitle(letter, curves[0].unit);
      if (!calendar) {
        chart(charts, heading, "Date (heures)", (v) => hoursText(v), yLabel, lines);
        continue;
      }
      // With a date for time 0, dates as the table writes them: under the
      // mouse the point's own date from the document, on the ticks the same
      // text made from their hours.
      const readout = (v, i, l) => {
        const dates = l >= 0 ? curves[l].dates : null;
        return Array.isArray(dates) && i >= 0 && typeof dates[i] === "string" ? dates[i] : calendar(v);
      };
      chart(charts, heading, "Date", readout, yLabel, lines, { text: calendar, space: 210, steps: calendarSteps });
    }
    extracted.appendChild(el("h3", "Les courbes"));
    extracted.appendChild(table(
      ["Courbe", "Variable", "Bief", "Pk demandé", "Section", "Pk de la section", "Distance", "Fichier",
       "Fenêtre", "Points", "Volume de l'hydrogramme"],
      doc.curves.map((c) => [
        c.column, c.variable + " (" + titleOf(c.variable) + ")", c.reach, numberText(c.pk), c.section,
        numberText(c.section_pk), numberText(c.distance), c.file, windowText(c.window), c.points,
        "volume" in c ? (c.volume === null ? "pas un nombre" : numberText(c.volume)) : "",
      ]),
      [false, false, true, true, true, true, true, false, false, true, true]));
  }

  // A summary: one row per curve, no values to draw.
  function summaryPage(charts, extracted) {
    extracted.appendChild(el("h3", "Résumé des courbes"));
    const cell = (v) => (v === null || v === undefined ? "" : numberText(v));
    extracted.appendChild(table(
      ["Courbe", "Variable", "Bief", "Pk", "Section", "Points", "Première date", "Dernière date",
       "Maximum", "Date du maximum", "Minimum", "Date du minimum", "Moyenne", "Volume de l'hydrogramme"],
      doc.curves.map((c) => [
        c.column, c.variable + " (" + titleOf(c.variable) + ")", c.reach, numberText(c.pk), c.section, c.points,
        dateText(c.first_time, c.first_hours), dateText(c.last_time, c.last_hours), cell(c.max),
        dateText(c.max_time, c.max_hours), cell(c.min), dateText(c.min_time, c.min_hours), cell(c.mean),
        "volume" in c ? (c.volume === null ? "pas un nombre" : numberText(c.volume)) : "",
      ]),
      [false, false, true, true, true, true, true, true, true, true, true, true, true, true]));
  }

  function methodText(p) {
    const r = p.records_hours;
    switch (p.method) {
      case "exact": return "valeurs de l'enregistrement de " + hoursText(r[0]);
      case "interpolated": return "interpolées entre les enregistrements de " + hoursText(r[0]) + " et de " + hoursText(r[1]);
      case "extrapolated": return "extrapolées à partir des enregistrements de " + hoursText(r[0]) + " et de " + hoursText(r[1]);
      case "first_record": return "premier enregistrement de la variable (" + hoursText(r[0]) + ")";
      case "last_record": return "dernier enregistrement de la variable (" + hoursText(r[0]) + ")";
      default: return p.method;
    }
  }

  function timeText(t) {
    if (t === "first") return "premier enregistrement";
    if (t === "last") return "dernier enregistrement";
    return hoursText(t);
  }

  function profilePage(charts, extracted) {
    // The sections along the Pk axis, by Pk (in their own order on equal Pk);
    // a path of several reaches along its distance from its first section.
    const path = Array.isArray(doc.reaches);
    const pk = path ? doc.distance : doc.pk;
    const reachesText = path ? "biefs " + doc.reaches.join(", ") : "bief " + doc.reach;
    const lines = [];
    for (const p of doc.profiles) {
      lines.push({ variable: p.variable, unit: p.unit, label: p.column, xs: pk, ys: p.values });
    }
    for (const e of doc.envelopes) {
      for (const side of ["max", "min"]) {
        if (!(side in e)) continue;
        const dates = e[side + "_hours"];
        // With a date for time 0, the date of each extreme as the table writes it.
        const texts = Array.isArray(e[side + "_dates"]) ? e[side + "_dates"] : null;
        lines.push({
          variable: e.variable,
          unit: e.unit,
          label: e.variable + "_" + side,
          xs: pk,
          ys: e[side],
          dash: side === "max" ? [8, 4] : [2, 3],
          hover: (text, i) => (i < 0 || dates[i] === null ? text
                               : text + " à " + (texts ? dateText(texts[i], dates[i]) : hoursText(dates[i]))),
        });
      }
    }
    const pkReadout = path
      ? (v, i) => numberText(v) + (i >= 0 ? " (bief " + doc.section_reaches[i] + ", section " + doc.sections[i] +
                                           ", Pk " + numberText(doc.pk[i]) + ")" : "")
      : (v, i) => numberText(v) + (i >= 0 ? " (section " + doc.sections[i] + ")" : "");
    const xLabel = path ? "Distance depuis la première section" : "Pk";
    for (const [letter, mine] of groupByVariable(lines)) {
      chart(charts, titleOf(letter) + " (" + letter + "), " + reachesText, xLabel, pkReadout,
            valueAxisTitle(letter, mine[0].unit), mine);
    }
    extracted.appendChild(el("h3", path ? "Les biefs" : "Le bief"));
    const finite = doc.pk.filter((v) => v !== null);
    extracted.appendChild(definitions([
      path ? ["Biefs, dans l'ordre du chemin", doc.reaches.join(", ")] : ["Bief", doc.reach],
      ["Sections", doc.sections.length + (doc.sections.length
        ? " (de la section " + doc.sections[0] + " à la section " + doc.sections[doc.sections.length - 1] + ")" : "")],
      ["Pk", finite.length ? "de " + numberText(Math.min(...finite)) + " à " + numberText(Math.max(...finite)) : "—"],
    ]));
    if (doc.profiles.length) {
      extracted.appendChild(el("h3", "Les lignes d'eau"));
      extracted.appendChild(table(
        ["Courbe", "Variable", "Date demandée", "Date prise", "Valeurs obtenues", "Fichier"],
        doc.profiles.map((p) => [
          p.column, p.variable + " (" + titleOf(p.variable) + ")", timeText(p.time),
          (typeof p.date === "string" ? p.date + " (" + hoursText(p.hours) + ")" : hoursText(p.hours)) +
            (p.bounded_by_last_simulated_date ? " (la dernière date simulée)" : ""),
          methodText(p), p.file,
        ])));
    }
    if (doc.envelopes.length) {
      extracted.appendChild(el("h3", "Les enveloppes"));
      extracted.appendChild(table(
        ["Variable", "Courbes", "Fenêtre", "Enregistrements lus", "Fichier"],
        doc.envelopes.map((e) => [
          e.variable + " (" + titleOf(e.variable) + ")",
          ["max", "min"].filter((s) => s in e).map((s) => e.variable + "_" + s).join(", ")
            + " : valeur extrême de chaque section et sa date",
          windowText(e.window), e.records, e.file,
        ]),
        [false, false, false, true, false]));
    }
  }

  function warningsSection(parent) {
    // The call's warnings: those of the document, then those given beside it.
    const all = [];
    for (const list of [doc.warnings, page.warnings]) {
      if (!Array.isArray(list)) continue;
      for (const w of list) if (!all.includes(String(w))) all.push(String(w));
    }
    parent.appendChild(el("h3", "Avertissements"));
    if (all.length === 0) {
      parent.appendChild(el("p", "Aucun avertissement."));
      return;
    }
    const ul = el("ul", null, "warnings");
    for (const w of all) ul.appendChild(el("li", w));
    parent.appendChild(ul);
  }

  // What the views of other commands (page/*.js, loaded before this script)
  // draw with: window.rododoriViews[command](charts, extracted, tools).
  state.tools = { doc, page, el, table, definitions, chart, titleOf, numberText, windowText,
                  runSection, warningsSection, palette, calendar, calendarSteps, dateText, valueAxisTitle };

  try {
    const charts = document.getElementById("charts");
    const extracted = document.getElementById("extracted");
    const views = window.rododoriViews || {};
    if (Object.prototype.hasOwnProperty.call(views, doc.command)) {
      views[doc.command](charts, extracted, state.tools);
      return;
    }
    const what = doc.command !== "profile" ? (doc.summary ? "résumé des séries" : "séries")
      : Array.isArray(doc.reaches) ? "profil en long des biefs " + doc.reaches.join(", ")
      : "profil en long du bief " + doc.reach;
    document.title = "rododori " + doc.command + " " + doc.run.base;
    document.getElementById("title").textContent = "rododori " + doc.command + " — " + doc.run.base;
    document.getElementById("subtitle").textContent =
      what.charAt(0).toUpperCase() + what.slice(1) + " du calcul " + doc.run.base + " (" + doc.run.index + ")";
    runSection(extracted);
    if (doc.command === "profile") profilePage(charts, extracted);
    else if (doc.summary) summaryPage(charts, extracted);
    else seriesPage(charts, extracted);
    warningsSection(extracted);
  } catch (e) {
    const box = document.getElementById("error");
    box.hidden = false;
    box.textContent = "Erreur de la page : " + (e && e.message ? e.message : String(e));
    throw e;
  }
})();
