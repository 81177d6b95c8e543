// Imported first by component tests that load the WebAssembly core: the DOM must exist before
// react-dom is evaluated, which decides then which browser events it listens to.
import { installDom } from './installDom';

installDom();
