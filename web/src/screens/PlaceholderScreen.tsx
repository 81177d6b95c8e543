// The first screen: proves the page reaches the WebAssembly core and reads an answer from it.
import { entityCount } from '../core/entityCount';
import { useCoreLoad } from '../core/useCoreLoad';

export function PlaceholderScreen() {
  const core = useCoreLoad();
  return (
    <main className="min-h-screen bg-base-200 flex items-center justify-center p-6">
      <div className="card bg-base-100 shadow-md w-full max-w-md">
        <div className="card-body">
          <h1 className="card-title text-3xl">Vorlane2</h1>
          {core.status === 'loading' && (
            <p className="flex items-center gap-2" data-testid="core-loading">
              <span className="loading loading-spinner loading-sm" aria-hidden="true" />
              Chargement du cœur…
            </p>
          )}
          {core.status === 'ready' && <EntityCountLine count={entityCount()} />}
          {core.status === 'failed' && (
            <div role="alert" className="alert alert-error" data-testid="core-error">
              Le cœur n'a pas pu être chargé : {core.message}
            </div>
          )}
        </div>
      </div>
    </main>
  );
}

function EntityCountLine({ count }: { count: number }) {
  // French takes the singular for 0 and 1.
  const noun = count < 2 ? "type d'entité" : "types d'entités";
  return (
    <p>
      Le cœur connaît <span className="badge badge-primary font-mono" data-testid="entity-count">{count}</span> {noun}
    </p>
  );
}
