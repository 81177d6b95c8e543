// Catches an exception thrown while rendering the window's column and offers to render it again.
import { Component, type ReactNode } from 'react';
import i18next from 'i18next';

interface State {
  error: unknown;
  failed: boolean;
}

export class ErrorBoundary extends Component<{ children: ReactNode }, State> {
  state: State = { error: null, failed: false };

  static getDerivedStateFromError(error: unknown): State {
    return { error, failed: true };
  }

  componentDidCatch(error: unknown): void {
    console.error('Rendering failed:', error);
  }

  render() {
    if (!this.state.failed) return this.props.children;
    const { error } = this.state;
    const message = error instanceof Error ? error.message : i18next.t('tabs:errorBoundary.unexpected');
    return (
      <div role="alert" className="flex h-full min-h-screen flex-col items-center justify-center gap-4 p-8 text-center" data-testid="error-boundary">
        <h1 className="text-xl font-semibold">{i18next.t('tabs:errorBoundary.title')}</h1>
        <p className="max-w-xl text-base-content/70">{message}</p>
        <button type="button" className="btn btn-primary" onClick={() => this.setState({ error: null, failed: false })}>
          {i18next.t('tabs:errorBoundary.retry')}
        </button>
      </div>
    );
  }
}
