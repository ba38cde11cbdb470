// The page of a run's scores against observations (rododori skill):
// registered here, drawn by page.js's tools. For each gauge, the observed
// points over the modelled curve along the dates, and the pairs against the
// 1:1 line; then the scores of every gauge and event in one table.
(function () {
  "use strict";

  // The scores in the order of the CSV's columns, after gauge and event.
  const scoreNames = ["n", "left_out", "mean_obs", "mean_model", "bias", "rel_bias", "mae", "rmse", "r", "nse", "kge",
                      "kge_r", "kge_alpha", "kge_beta", "peak_obs", "peak_model", "peak_diff", "peak_diff_pct",
                      "peak_hours_diff", "volume_obs", "volume_model", "volume_diff_pct"];

  window.rododoriViews = window.rododoriViews || {};
  window.rododoriViews.skill = function (charts, extracted, tools) {
    const { doc, el, table, definitions, numberText, windowText, titleOf, palette } = tools;
    const state = window.rododori;
    const hoursText = (h) => (h === null || h === undefined ? "—" : numberText(h) + " h");
    // With the date of time 0, a date is read with its hours.
    const whenText = (h) => (tools.calendar && h !== null && h !== undefined
      ? tools.calendar(h) + " (" + hoursText(h) + ")" : hoursText(h));
    const valueText = (v) => (v === null || v === undefined ? "—" : numberText(v));
    const unitText = (g) => (g.unit ? " (" + g.unit + ")" : "");

    document.title = "rododori skill " + doc.run.base;
    document.getElementById("title").textContent = "rododori skill — " + doc.run.base;
    document.getElementById("subtitle").textContent =
      "Le calcul " + doc.run.base + " (" + doc.run.index + ") face aux observations de " + doc.observations.file;

    // A chart of its own: `lines` are { label, xs, ys, points } where points
    // draws the values as dots only.
    function plot(heading, xLabel, xReadout, yLabel, lines) {
      const aligned = state.align(lines);
      const box = el("div", null, "chart");
      charts.appendChild(box);
      const ticks = (u, splits) => splits.map((v) => (v === null || v === undefined ? "" : numberText(v)));
      const series = [{ label: xLabel, value: (u, v) => (v === null || v === undefined ? "—" : xReadout(v)) }];
      lines.forEach((line, l) => {
        const colour = palette[l % palette.length];
        series.push({
          label: line.label,
          stroke: colour,
          width: line.points ? 0 : 1.5,
          paths: line.points ? () => null : undefined,
          points: { show: line.points ? true : undefined, size: line.points ? 7 : 5, fill: colour, stroke: colour },
          value: (u, v) => (v === undefined || v === null ? "—" : numberText(v)),
        });
      });
      const width = () => Math.max(320, box.clientWidth || charts.clientWidth || 800);
      const u = new uPlot({
        title: heading,
        width: width(),
        height: 340,
        scales: { x: { time: false } },
        axes: [{ label: xLabel, values: ticks }, { label: yLabel, size: 72, values: ticks }],
        series,
        cursor: { dataIdx: (u, s, idx) => idx, drag: { x: true, y: false } },
        legend: { live: true },
      }, [aligned.x, ...aligned.ys], box);
      state.charts.push({ heading, plot: u, labels: lines.map((l) => l.label) });
      window.addEventListener("resize", () => u.setSize({ width: width(), height: 340 }));
      return u;
    }

    for (const g of doc.gauges) {
      const what = titleOf(g.variable) + " (" + g.variable + ")" + unitText(g);
      plot(g.gauge + " : " + what + " observé et calculé", "Date (heures)", whenText, what, [
        { label: "calcul", xs: g.model.hours, ys: g.model.values },
        { label: "observé", xs: g.pairs.hours, ys: g.pairs.observed, points: true },
      ]);
      // The pairs by observed value, with the line where the model would
      // equal the observations.
      const order = g.pairs.observed.map((o, i) => i).sort((a, b) => g.pairs.observed[a] - g.pairs.observed[b] || a - b);
      const xs = order.map((i) => g.pairs.observed[i]);
      plot(g.gauge + " : paires calcul / observé" + unitText(g), "Observé", numberText, "Calculé", [
        { label: "paires", xs, ys: order.map((i) => g.pairs.modelled[i]), points: true },
        { label: "1:1", xs, ys: xs },
      ]);
    }

    state.tools.runSection(extracted);
    extracted.appendChild(el("h3", "Les observations"));
    extracted.appendChild(definitions([
      ["Fichier", doc.observations.file],
      ["Colonne des dates", doc.observations.time_column],
      ["Lignes", doc.observations.rows],
      ["Fenêtre", windowText(doc.window)],
      ["Événements", doc.events.length
        ? doc.events.map((e) => e.event + " : de " + whenText(e.from_hours) + " à " + whenText(e.to_hours)).join(" ; ")
        : "aucun"],
    ]));
    extracted.appendChild(el("h3", "Les stations"));
    extracted.appendChild(table(
      ["Station", "Variable", "Bief", "Pk demandé", "Section", "Pk de la section", "Calage (--datum)", "Fichier", "Paires"],
      doc.gauges.map((g) => [g.gauge, g.variable + " (" + titleOf(g.variable) + ")", g.reach, numberText(g.pk), g.section,
                             numberText(g.section_pk), g.datum === null ? "" : numberText(g.datum), g.file,
                             g.pairs.hours.length]),
      [false, false, true, true, true, true, true, false, true]));

    extracted.appendChild(el("h3", "Les scores"));
    extracted.appendChild(el("p", "KGE dans sa forme de 2009 ; pour une cote, rel_bias, kge_beta, kge et peak_diff_pct " +
                                  "dépendent du zéro des cotes. Une case vide est un score sans valeur (sa raison au survol)."));
    const rows = [];
    const reasons = [];
    for (const g of doc.gauges) {
      for (const s of g.scores) {
        rows.push([g.gauge, s.event, ...scoreNames.map((k) => (k in s ? valueText(s[k]) : ""))]);
        reasons.push([null, null, ...scoreNames.map((k) => (s.undefined && s.undefined[k]) || null)]);
      }
    }
    const scores = table(["gauge", "event", ...scoreNames], rows, [false, false, ...scoreNames.map(() => true)]);
    scores.id = "scores";
    [...scores.tBodies[0].rows].forEach((tr, r) => {
      [...tr.cells].forEach((td, c) => { if (reasons[r][c]) td.title = reasons[r][c]; });
    });
    const wrap = el("div", null, "wide");
    wrap.style.overflowX = "auto";
    wrap.appendChild(scores);
    extracted.appendChild(wrap);
    state.tools.warningsSection(extracted);
  };
})();
