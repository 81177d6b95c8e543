import type { EntityRecord } from '../../core/coreTypes';
import type { CardDragProps } from './CardDragProps';
import { CardIcon } from './CardIconImages';
import { favoriteTitle } from './favoriteTitle';
import { GenericCard } from './GenericCard';
import { LINE_TYPE_STYLES } from './LINE_TYPE_STYLES';

export interface CommentCardProps extends CardDragProps {
  comment: EntityRecord;
  onAdd?: (comment: EntityRecord) => void;
  onDoubleClick?: (comment: EntityRecord) => void;
  isFavorite?: boolean;
  onToggleFavorite?: (comment: EntityRecord) => void;
}

const text = (v: unknown) => (v === null || v === undefined ? '' : String(v));
const COMMENT = LINE_TYPE_STYLES.C!;

/** A comment template that can be added to a document, with the documents it is meant for. */
export function CommentCard({ comment, isDraggable = false, onAdd, onDoubleClick, isFavorite = false, onToggleFavorite, ...frame }: CommentCardProps) {
  return (
    <GenericCard
      {...frame}
      isDraggable={isDraggable}
      accentClassName={COMMENT.cardClass}
      onAdd={onAdd ? () => onAdd(comment) : undefined}
      onDoubleClick={onDoubleClick ? () => onDoubleClick(comment) : undefined}
      addButtonTitle="Ajouter au devis"
      hasFavoriteButton={onToggleFavorite !== undefined}
      isFavorite={isFavorite}
      onToggleFavorite={onToggleFavorite ? () => onToggleFavorite(comment) : undefined}
      favoriteButtonTitle={favoriteTitle(isFavorite)}
      data-comment-id={text(comment.Id)}
    >
      <div className="flex items-center gap-1.5">
        <CardIcon name="type-C" className="size-3.5" inline={COMMENT.icon} />
        <span className="font-semibold truncate" data-card-title>
          {text(comment.Label)}
        </span>
      </div>
      {text(comment.Text) !== '' && <div className="text-xs line-clamp-3">{text(comment.Text)}</div>}
      <div className="flex gap-1 mt-1">
        {comment.ForQuotation === true && <span className="badge badge-info badge-sm">Devis</span>}
        {comment.ForIntervention === true && <span className="badge badge-success badge-sm">Intervention</span>}
        {comment.ForMobileApp === true && <span className="badge badge-warning badge-sm">Mobile</span>}
      </div>
    </GenericCard>
  );
}
