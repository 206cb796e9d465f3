// Library functions that SDL's browser audio calls by name: naming them as the dependencies of
// a function the game calls pulls them into the page's script.
mergeInto(LibraryManager.library, {
  quads_audio_deps__deps: ['$autoResumeAudioContext', '$dynCall'],
  quads_audio_deps: function() {},
});
