window.twoDots = true;
