'use strict';
const asSent = document.getElementById('as-sent');
// Each drawing of a job with a picture, as the switch says.
const showDrawings = () => {
  for (const drawing of document.querySelectorAll('img[data-as-sent]'))
    drawing.src = asSent.checked ? drawing.dataset.asSent : drawing.dataset.upright;
};
asSent.addEventListener('change', showDrawings);
showDrawings();
const refresh = () => {
  fetch('/list' + location.search, {cache: 'no-store'})
    .then((answer) => (answer.ok ? answer.text() : Promise.reject(answer.status)))
    .then((html) => {
      document.getElementById('jobs').innerHTML = html;
      showDrawings();
    })
    .catch(() => {});
};
// Past the server's cap on event streams the stream is refused: try again later.
const follow = () => {
  const events = new EventSource('/events');
  events.onmessage = refresh;
  events.onerror = () => {
    if (events.readyState === EventSource.CLOSED)
      setTimeout(follow, 10000);
  };
};
follow();
