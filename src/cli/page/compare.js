// The page of a comparison of two runs (rododori compare): registered here,
// drawn by page.js's tools. For each compared column, the reference's and the
// scenario's curves on one chart, and below it their difference, with the
// places raised and lowered beyond the tolerance drawn apart; the readout
// gives both values and the difference.
(function () {
  "use strict";
  window.rododoriViews = window.rododoriViews || {};

  window.rododoriViews.compare = function (charts, extracted, tools) {
    const { doc, el, table, definitions, chart, titleOf, numberText, windowText, warningsSection } = tools;
    // The axis of values: the letter and its unit (older pages' tools lack it).
    const axisTitle = tools.valueAxisTitle || ((letter) => letter);
    const cell = (v) => (v === null || v === undefined ? "" : numberText(v));
    const hoursText = (h) => (h === null || h === undefined ? "—" : numberText(h) + " h");
    const profile = doc.comparison === "profile";
    const what = profile
      ? (Array.isArray(doc.reaches) ? "profils en long des biefs " + doc.reaches.join(", ") : "profils en long du bief " + doc.reach)
      : (doc.summary ? "résumé des séries" : "séries");
    document.title = "rododori compare " + doc.comparison + " " + doc.reference.base + " " + doc.scenario.base;
    document.getElementById("title").textContent =
      "rododori compare — " + doc.scenario.base + " contre " + doc.reference.base;
    document.getElementById("subtitle").textContent =
      "Comparaison (" + what + ") du scénario " + doc.scenario.base + " au calcul de référence " + doc.reference.base;

    function toleranceText(t) {
      if (t.from === "none") return "0 (aucune tolérance connue pour la variable)";
      return numberText(t.amount) + (t.unit === "%" ? " % de la valeur de la référence" : t.unit ? " " + t.unit : "");
    }

    function verdictText(v, where) {
      const parts = [v.raised + " relevé(s)", v.lowered + " abaissé(s)", v.unchanged + " inchangé(s)"];
      if (v.missing) parts.push(v.missing + " sans comparaison");
      let text = parts.join(", ");
      text += v.largest_rise ? " ; plus forte hausse +" + numberText(v.largest_rise.difference) + " " + where(v.largest_rise)
                             : " ; aucune hausse";
      text += v.largest_fall ? " ; plus forte baisse " + numberText(v.largest_fall.difference) + " " + where(v.largest_fall)
                             : " ; aucune baisse";
      return text;
    }

    // The two curves of a column, then its difference with the raised and
    // lowered places apart. `readout(i)` tells both values and the difference
    // of point i.
    function pair(heading, xLabel, xReadout, letter, unit, xs, reference, scenario, difference, change) {
      const both = (text, i) => {
        if (i < 0) return text;
        return "référence " + cell(reference[i]) + ", scénario " + cell(scenario[i]) +
               ", différence " + (difference[i] === null ? "—" : numberText(difference[i]));
      };
      chart(charts, heading, xLabel, xReadout, axisTitle(letter, unit), [
        { label: "référence", xs, ys: reference, hover: both },
        { label: "scénario", xs, ys: scenario, dash: [8, 4], hover: both },
      ]);
      const only = (word) => difference.map((d, i) => (change[i] === word ? d : null));
      chart(charts, "Différence scénario − référence, " + heading, xLabel, xReadout, axisTitle("différence", unit), [
        { label: "différence", xs, ys: difference, hover: both },
        { label: "relevé", xs, ys: only("raised"), hover: both },
        { label: "abaissé", xs, ys: only("lowered"), hover: both },
      ]);
    }

    function runsSection() {
      extracted.appendChild(el("h3", "Les calculs"));
      const rows = [];
      for (const [role, run] of [["Référence", doc.reference], ["Scénario", doc.scenario]]) {
        for (const f of run.results_files) rows.push([role, run.base, run.index, f.file, f.date_bytes, f.variables.join(", ")]);
      }
      extracted.appendChild(table(["Calcul", "Nom de base", "Fichier index", "Fichier de résultats", "Octets par date",
                                   "Variables lues"], rows, [false, false, false, false, true, false]));
      extracted.appendChild(definitions([
        ["Commande", "rododori compare " + doc.comparison + " (version " + doc.rododori + ")"],
        ["Décalage du scénario", numberText(doc.scenario_shift_hours) + " h (son temps 0 est cette heure de la référence)"],
      ]));
    }

    function profilePage() {
      const path = Array.isArray(doc.reaches);
      const xs = path ? doc.distance : doc.pk;
      const xLabel = path ? "Distance depuis la première section" : "Pk";
      const xReadout = (v, i) => numberText(v) + (i >= 0
        ? " (" + (path ? "bief " + doc.section_reaches[i] + ", " : "") + "section " + doc.sections[i] +
          (path ? ", Pk " + numberText(doc.pk[i]) : "") + ", " + doc.matched[i] + ")" : "");
      const reachesText = path ? "biefs " + doc.reaches.join(", ") : "bief " + doc.reach;
      for (const c of doc.columns) {
        pair(c.column + ", " + titleOf(c.variable) + ", " + reachesText, xLabel, xReadout, c.variable, c.unit, xs,
             c.reference, c.scenario, c.difference, c.change);
      }
      extracted.appendChild(el("h3", "Verdict"));
      const where = (x) => "au bief " + x.reach + " Pk " + numberText(x.pk);
      extracted.appendChild(table(["Colonne", "Tolérance", "Verdict par section"],
        doc.columns.map((c) => [c.column, toleranceText(c.tolerance), verdictText(c.verdict, where)])));
      const matched = { same: 0, interpolated: 0, too_far: 0, outside: 0 };
      for (const m of doc.matched) matched[m] += 1;
      extracted.appendChild(definitions([
        ["Sections de la référence", String(doc.sections.length)],
        ["Appariées au scénario", matched.same + " à la même section, " + matched.interpolated +
          " interpolées entre deux sections, " + matched.too_far + " trop loin de leurs voisines, " +
          matched.outside + " hors de son bief"],
      ]));
    }

    function seriesPage() {
      for (const c of doc.curves) {
        pair(c.column + ", " + titleOf(c.variable), "Date (heures)", (v) => hoursText(v), c.variable, c.unit, c.hours,
             c.reference, c.scenario, c.difference, c.change);
      }
      extracted.appendChild(el("h3", "Verdict"));
      extracted.appendChild(table(
        ["Courbe", "Bief", "Pk", "Section", "Appariement", "Fenêtre", "Tolérance", "Verdict par date"],
        doc.curves.map((c) => [c.column, c.reach, numberText(c.pk), c.section, c.matched, windowText(c.window),
                               toleranceText(c.tolerance), verdictText(c.verdict, (x) => "à " + hoursText(x.hours))])));
    }

    function summaryPage() {
      extracted.appendChild(el("h3", "Pics, arrivées et volumes"));
      const figures = (c, f) => [cell(f.peak), hoursText(f.peak_hours), "arrival_hours" in f ? hoursText(f.arrival_hours) : "",
                                 "volume" in f ? cell(f.volume) : ""];
      extracted.appendChild(table(
        ["Courbe", "Lieu", "Appariement", "Pic réf.", "Date réf.", "Arrivée réf.", "Volume réf.", "Pic scén.",
         "Date scén.", "Arrivée scén.", "Volume scén.", "Écart de pic", "Écart de date", "Écart d'arrivée",
         "Écart de volume"],
        doc.curves.map((c) => [c.column, c.place, c.matched, ...figures(c, c.reference), ...figures(c, c.scenario),
                               cell(c.peak_diff) + (c.peak_change ? " (" + c.peak_change + ")" : ""),
                               hoursText(c.peak_hours_diff),
                               "arrival_hours_diff" in c ? hoursText(c.arrival_hours_diff) : "",
                               "volume_diff" in c ? cell(c.volume_diff) : ""])));
    }

    runsSection();
    if (profile) profilePage();
    else if (doc.summary) summaryPage();
    else seriesPage();
    warningsSection(extracted);
  };
})();
