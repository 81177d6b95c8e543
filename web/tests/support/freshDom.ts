// Set-up of the test files that share a worker's module graph, run before anything else of a
// file: a DOM of its own for every file. react-dom is evaluated once for all the files of a
// worker, by the first that imports it, and decides then which browser events it listens to
// (without a DOM at that moment, no input event would reach a component of any later file);
// and a new window leaves nothing of the last file's document, storage, listeners or timers.
import { replaceDom } from '../../src/kit/testing/installDom';

replaceDom();
