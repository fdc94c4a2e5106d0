// What the server that hosts the game tells it: the key its rule server checks signatures with
// (it ships in the page, as it ships in a phone app). Replaced where the game is deployed.
window.PIPMERGE_SIGNING_KEY = "";
