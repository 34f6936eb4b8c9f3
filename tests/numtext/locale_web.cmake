# The web's locale layer reads the browser's language: tested in the page
# (tests/web).
