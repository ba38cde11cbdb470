// The page of a run's scores against observations (rododori skill):
// registered here, drawn by page.js's tools.
