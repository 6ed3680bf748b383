'use strict';
const refresh = () => {
  fetch('/list' + location.search, {cache: 'no-store'})
    .then((answer) => (answer.ok ? answer.text() : Promise.reject(answer.status)))
    .then((html) => { document.getElementById('jobs').innerHTML = html; })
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
