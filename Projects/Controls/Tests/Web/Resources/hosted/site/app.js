window.appScriptLoaded = true;
